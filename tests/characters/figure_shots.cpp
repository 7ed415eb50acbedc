// Pictures of the board figures for a look by eye (./zirka shots): the boss of every world with
// its circle, all seven heads side by side, the big figures, and the completion sword's fall.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/crack_line.h"
#include "characters/demon_big.h"
#include "characters/demon_boss.h"
#include "characters/sword_fx.h"
#include "platform/core/random.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/services/haptics.h"
#include "scenery/art/boss_art.h"
#include "support/shots_dir.h"

namespace zk {
namespace {

using T = CharacterType;
using testing::ShotPath;

// Builds small scenes on a headless backend, steps them a fixed number of frames and saves what
// was drawn. Each test hands its backend to a Host, adds a camera and figures to the tree, and
// steps frames between one stage and the next, so changing a frame count changes the moment
// pictured. The assertions check just that a screenshot was written: a wrong look still passes and
// must be caught by eye.
constexpr Color kDarkSoft{0.2f, 0.25f, 0.33f, 1.f};

// The boss of every world with a full circle (one symbol struck).
TEST(BossPictures, SevenHeadsWithFullCircles) {
  const Color colors[] = {Color::FromHex(0xFF2E88), Color::FromHex(0xFF7A12),
                          Color::FromHex(0xFFD42A), Color::FromHex(0x3DDC5A),
                          Color::FromHex(0x1FB8E0), Color::FromHex(0xF23A3A),
                          Color::FromHex(0xA45CFF)};
  for (int world = 0; world < 7; ++world) {
    // Seeded again for each world, so no head starts from random numbers already used up by the
    // one before.
    Random::Shared().SetSeed(5);
    auto backend = std::make_unique<HeadlessBackend>(540, 960);
    // Taken before the move below: afterwards the host owns the backend, and b serves only to save
    // the picture while the host is alive.
    HeadlessBackend* b = backend.get();
    Host host(std::move(backend));
    auto* camera = host.Tree().Root().AddChild<Camera>();
    camera->orthographicSize = 4.9f;
    camera->backgroundColor = Color::FromHex(0x001229);
    auto* board = host.Tree().Root().AddChild<Shape>(
        "board", ShapeDesc::RoundedRect({4.3f, 4.3f}, 0.1f), colors[world].WithAlpha(0.18f));
    board->localPosition = {0, 0, 0};
    auto* boss = host.Tree().Root().AddChild<DemonBoss>();
    boss->localPosition = DemonBoss::kDefaultPosition;
    boss->Setup(world, colors[world],
                {T::Pawn, T::Bishop, T::Knight, T::Pawn, T::King, T::Pawn, T::Bishop});
    boss->Show();
    // The steps add up: ShowFirstSymbols comes after 45 frames, HideSymbol after 85 and the
    // picture after 145.
    host.StepFrames(45);
    boss->ShowFirstSymbols();
    host.StepFrames(40);
    boss->HideSymbol(T::Bishop);
    host.StepFrames(60);
    const std::string path = ShotPath("boss_head_" + std::to_string(world));
    ASSERT_TRUE(b->SaveScreenshot(path)) << path;
  }
}

// All seven bosses side by side, large, to compare the heads.
TEST(BossPictures, HeadSheet) {
  Random::Shared().SetSeed(5);
  auto backend = std::make_unique<HeadlessBackend>(1080, 1920);
  HeadlessBackend* b = backend.get();
  Host host(std::move(backend));
  auto* camera = host.Tree().Root().AddChild<Camera>();
  camera->orthographicSize = 4.9f;
  camera->backgroundColor = Color::FromHex(0x001229);
  const Color colors[] = {Color::FromHex(0xFF2E88), Color::FromHex(0xFF7A12),
                          Color::FromHex(0xFFD42A), Color::FromHex(0x3DDC5A),
                          Color::FromHex(0x1FB8E0), Color::FromHex(0xF23A3A),
                          Color::FromHex(0xA45CFF)};
  std::vector<DemonBoss*> bosses;
  for (int world = 0; world < 7; ++world) {
    auto* boss = host.Tree().Root().AddChild<DemonBoss>();
    // Two columns, with world / 2 as the whole-number row: world 0 lands at (-1.35, 3.6), world 3
    // at (1.35, 1.15), world 6 at (-1.35, -3.75). The eighth place, bottom right, stays free for
    // the symbols.
    boss->localPosition = {(world % 2 == 0 ? -1.35f : 1.35f), 3.6f - 2.45f * (world / 2), 0};
    boss->Setup(world, colors[world], {T::Pawn, T::Bishop, T::Knight, T::King, T::Pawn});
    boss->Show();
    bosses.push_back(boss);
  }
  // The four kind symbols large, as they stand on the top of the ring.
  for (int k = 0; k < 4; ++k) {
    // The cast takes CharacterType values 3 to 6, so renumbering that enum changes which symbols
    // appear. They fill the place the seven bosses leave empty.
    auto* symbol =
        host.Tree().Root().AddChild<Sprite>("symbol", art::CircleKindSymbol(static_cast<T>(k + 3)));
    symbol->localPosition = {0.55f + 0.6f * static_cast<float>(k % 2),
                             -3.75f + 0.9f * static_cast<float>(k / 2), 0};
    symbol->localRotation = 180;
    symbol->localScale = {2, 2, 1};
    symbol->color = colors[k];
  }
  host.StepFrames(45);
  // Separate loops keep all the bosses at the same stage, so the heads can be compared at one
  // moment.
  for (DemonBoss* boss : bosses) boss->ShowFirstSymbols();
  host.StepFrames(40);
  for (DemonBoss* boss : bosses) boss->HideSymbol(T::Knight);
  host.StepFrames(40);
  ASSERT_TRUE(b->SaveScreenshot(ShotPath("boss_heads")));
}

// The big figures of four worlds, one of them damaged.
TEST(BossPictures, BigFigures) {
  auto backend = std::make_unique<HeadlessBackend>(540, 960);
  HeadlessBackend* b = backend.get();
  Host host(std::move(backend));
  auto* camera = host.Tree().Root().AddChild<Camera>();
  camera->backgroundColor = Color::FromHex(0x001229);
  auto* canvas = host.Tree().Root().AddChild<Canvas>();
  const Color colors[] = {Color::FromHex(0xFF2E88), Color::FromHex(0x1FB8E0),
                          Color::FromHex(0xA45CFF), Color::FromHex(0xFFD42A)};
  // Runs parallel to colors: entry i of both belongs to one figure, and the colours match those
  // the same worlds have in the tests above. Keep the two lists in step.
  const int worlds[] = {0, 4, 6, 2};
  for (int i = 0; i < 4; ++i) {
    auto* big = canvas->AddChild<DemonBig>(worlds[i], i == 3, 640);
    big->localPosition = {(i % 2 == 0 ? -270.f : 270.f), (i < 2 ? 450.f : -450.f), 0};
    big->SetupColor(colors[i], Color::Black());
  }
  host.StepFrames(2);
  ASSERT_TRUE(b->SaveScreenshot(ShotPath("boss_big")));
}

// The play screen's completion: the sword mid-fall over a solved board, and stuck with the crack.
TEST(CompletionPictures, SwordFallingAndStuck) {
  Random::Shared().SetSeed(9);
  auto backend = std::make_unique<HeadlessBackend>(540, 960);
  HeadlessBackend* b = backend.get();
  Host host(std::move(backend));
  Haptics::Shared().SetControllerAllowed(false);
  auto* camera = host.Tree().Root().AddChild<Camera>();
  camera->orthographicSize = 4.9f;
  camera->backgroundColor = Color::FromHex(0x001229);
  const Color level = Color::FromHex(0x1FB8E0);
  constexpr int kCells = 7;
  constexpr float kStep = 0.54f;
  for (int y = 0; y < kCells; ++y) {
    for (int x = 0; x < kCells; ++x) {
      // Cells whose x + y divides by three, such as (0, 0), (1, 2) and (3, 0), get the full
      // colour, which draws diagonal stripes across the board.
      auto* cell =
          host.Tree().Root().AddChild<Shape>("cell", ShapeDesc::RoundedRect({0.5f, 0.5f}, 0.08f),
                                             ((x + y) % 3 == 0 ? level : level.WithAlpha(0.75f)));
      // Subtracting 3 centres the seven cells on the origin, from -1.62 to 1.62, so another kCells
      // needs another offset. Cells of 0.5 at steps of 0.54 leave gaps of 0.04.
      cell->localPosition = {(x - 3) * kStep, (y - 3) * kStep, 0};
      cell->sortingOrder = -100;
    }
  }
  auto* sword = host.Tree().Root().AddChild<SwordFX>();
  auto* crack = host.Tree().Root().AddChild<CrackLine>();
  // Subscribed before Show so the event cannot be missed. The crack appears when the sword reports
  // that it stuck, not at a frame counted here.
  sword->onStickSword.Subscribe([crack] { crack->Show(kDarkSoft); });
  sword->Show();
  // The three pictures fall at frames 24, 38 and 118 after Show.
  host.StepFrames(24);
  ASSERT_TRUE(b->SaveScreenshot(ShotPath("sword_falling")));
  host.StepFrames(14);
  ASSERT_TRUE(b->SaveScreenshot(ShotPath("sword_impact")));
  host.StepFrames(80);
  ASSERT_TRUE(b->SaveScreenshot(ShotPath("sword_stuck")));
}

}  // namespace
}  // namespace zk
