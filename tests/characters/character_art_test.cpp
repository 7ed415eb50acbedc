// The figures' pictures drawn headless: every kind shows on its cell, kinds differ in
// outline, and a struck figure flashes. ZIRKA_SHOTS_DIR=dir keeps the frames as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "characters/character.h"
#include "characters/character_effects.h"
#include "platform/core/random.h"
#include "platform/draw/camera.h"
#include "platform/draw/picture.h"
#include "platform/draw/raster.h"
#include "platform/draw/shape.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "scenery/art/character_art.h"

namespace zk {
namespace {

// Both the camera's clear colour and the value Mask compares pixels with, so the two must stay the
// same.
constexpr uint32_t kBackground = 0x001229;
constexpr Color kLevelColor = Color::FromHex(0x3DDC5A);
// Distance between cell centres. Cells are 0.5 wide, which leaves a gap of 0.04.
constexpr float kCell = 0.54f;

// Draws into a 540 by 960 headless backend. The random seed is fixed before any figure is made, so
// random choices repeat from run to run.
class CharacterArtTest : public ::testing::Test {
 protected:
  CharacterArtTest() : host(std::make_unique<HeadlessBackend>(540, 960)) {
    Random::Shared().SetSeed(7);
    camera = host.Tree().Root().AddChild<Camera>();
    camera->backgroundColor = Color::FromHex(kBackground);
  }

  // Moves the camera, then steps one frame so that the new view is what gets rendered. That step
  // also advances animations by a frame. The picture is written to disk only when the environment
  // variable is set and the image is valid.
  Image Frame(const char* keepAs, float orthoSize = 2.5f, Vec2 look = {}) {
    camera->orthographicSize = orthoSize;
    camera->localPosition = {look, 0};
    host.StepFrames(1);
    // The cast holds because the constructor gave the host a HeadlessBackend.
    auto& backend = static_cast<HeadlessBackend&>(host.GetBackend());
    Image s = backend.RenderLastFrame();
    if (const char* dir = std::getenv("ZIRKA_SHOTS_DIR"); dir && s)
      SavePng(s, std::string(dir) + "/" + keepAs + ".png");
    return s;
  }

  // Board cells under a row of figures, as the board draws them.
  void Cells(float y, int count) {
    // Centres the row on x = 0: with six cells the first lies at -2.5 * 0.54 = -1.35 and the last
    // at 1.35.
    for (int i = 0; i < count; ++i) {
      auto* cell =
          host.Tree().Root().AddChild<Shape>("cell", ShapeDesc::RoundedRect({0.5f, 0.5f}, 0.06f),
                                             Color::FromHex(0x0E3F1B).WithAlpha(0.6f));
      cell->localPosition = {(i - (count - 1) * 0.5f) * kCell, y, 0};
      // Far below the figures' orders, so cells stay behind them.
      cell->sortingOrder = -100;
    }
  }

  // Uses the same centring as Cells, so both need the same count for a figure to land on its cell.
  // The drawing order is passed in directly and not worked out from a row.
  Character* Place(Character::Type type, int i, int count, float y, int order) {
    Character* c = CreateCharacter(&host.Tree().Root(), type);
    c->Setup(kLevelColor, i, 0, order);
    c->localPosition = {(i - (count - 1) * 0.5f) * kCell, y, 0};
    // Demons start hidden and would leave their cell empty. For other kinds the cast gives null
    // and they stay as Setup left them.
    if (auto* d = dynamic_cast<Demon*>(c)) d->ForceShow();
    return c;
  }

  // Pixels of the cell around world x, y that show a figure: neither the cell's own colour
  // (read in its top-left corner) nor the background.
  std::vector<bool> Mask(const Image& s, float wx, float wy) {
    Vec2 c = camera->WorldToScreen({wx, wy, 0}, host.GetViewport());
    // The sample must hit the cell and not its rounded corner. The corner's arc is centred at 0.25
    // - 0.06 = 0.19, and (0.22, 0.22) is about 0.042 from there, inside the radius of 0.06.
    Vec2 corner = camera->WorldToScreen({wx - 0.22f, wy + 0.22f, 0}, host.GetViewport());
    uint32_t cell = ReadPixel(s, static_cast<int>(corner.x), static_cast<int>(corner.y));
    // At 3.2 units of half height on 960 pixels a unit is 150 pixels, so half is 37 and the mask
    // holds 74 * 74 = 5476 entries.
    int half = static_cast<int>(0.25f * camera->PixelsPerUnit(host.GetViewport()));
    std::vector<bool> m;
    // Row by row in a fixed order, so masks taken from one image can be compared index by index.
    for (int y = -half; y < half; ++y) {
      for (int x = -half; x < half; ++x) {
        uint32_t px = ReadPixel(s, static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
        m.push_back(px != kBackground && px != cell);
      }
    }
    return m;
  }

  Host host;
  Camera* camera = nullptr;
};

TEST_F(CharacterArtTest, EveryKindDrawsItsOwnOutline) {
  const Character::Type kinds[] = {Character::Type::Pawn,   Character::Type::Bishop,
                                   Character::Type::Knight, Character::Type::King,
                                   Character::Type::Human,  Character::Type::Obstacle};
  constexpr int kCount = 6;
  Cells(0.6f, kCount);
  Cells(-0.6f, kCount);
  for (int i = 0; i < kCount; ++i) Place(kinds[i], i, kCount, 0.6f, 2);
  // A second row: the three trees and a struck knight.
  for (int t = 0; t < art::kTreeKinds; ++t) {
    auto* o = static_cast<Obstacle*>(Place(Character::Type::Obstacle, t, kCount, -0.6f, 1));
    // Overrides the tree Setup picked, so column t shows tree t and no other.
    for (size_t k = 0; k < o->trees.size(); ++k) o->trees[k]->SetActive(static_cast<int>(k) == t);
  }
  Character* struck = Place(Character::Type::Knight, 4, kCount, -0.6f, 1);
  Character* dead = Place(Character::Type::Bishop, 5, kCount, -0.6f, 1);
  host.StepFrames(40);
  struck->RemoveLife();
  // A bishop has two lives, so the second strike kills it. The knight above loses one of three and
  // stays alive.
  dead->RemoveLife();
  dead->RemoveLife();
  // Four frames are about 0.07 s, early enough for the strike's flash to be in the pictures.
  host.StepFrames(4);
  // As large as on a phone (5 units of half height), then close up.
  Frame("characters_row_game", 5.f);
  Frame("characters_closeup_demons", 1.25f, {-0.54f, 0.6f});
  Frame("characters_closeup_others", 1.25f, {0.81f, 0.0f});
  // Half the width is 3.2 * 540 / 960 = 1.8 units, so the whole row fits, since its outer cells
  // end at 1.35 + 0.25 = 1.6. The checks below read this frame.
  Image s = Frame("characters_row", 3.2f);
  ASSERT_TRUE(s);

  std::vector<std::vector<bool>> masks;
  for (int i = 0; i < kCount; ++i) {
    auto m = Mask(s, (i - (kCount - 1) * 0.5f) * kCell, 0.6f);
    int filled = 0;
    for (bool b : m) filled += b;
    // More than a fifth of the cell, 1095 of 5476 pixels, so an empty or barely drawn figure
    // fails.
    EXPECT_GT(filled, static_cast<int>(m.size()) / 5) << "kind " << static_cast<int>(kinds[i]);
    masks.push_back(std::move(m));
  }
  // Any two kinds differ on a good share of their cell.
  for (int a = 0; a < kCount; ++a) {
    // Starting at a + 1 compares each of the 15 pairs once. A pair must differ on more than 5476 /
    // 12 = 456 pixels.
    for (int b = a + 1; b < kCount; ++b) {
      int differ = 0;
      for (size_t k = 0; k < masks[a].size(); ++k) differ += masks[a][k] != masks[b][k];
      EXPECT_GT(differ, static_cast<int>(masks[a].size()) / 12) << a << " vs " << b;
    }
  }
}

TEST_F(CharacterArtTest, MarkersAndEffects) {
  Cells(0.6f, 3);
  const art::PictureRef icons[] = {art::DemonIcon(), art::HumanIcon(), art::CrossIcon()};
  for (int i = 0; i < 3; ++i) {
    auto* box = host.Tree().Root().AddChild<Shape>(
        "box", ShapeDesc::RoundedRect({0.44f, 0.44f}, 0.06f), kLevelColor.WithAlpha(0.5f));
    box->localPosition = {(i - 1) * kCell, 0.6f, 0};
    // A child of its box, so it follows the box's position, and order 1 puts it in front.
    auto* icon = box->AddChild<Sprite>("icon", icons[i]);
    icon->sortingOrder = 1;
    icon->color = i == 0 ? Color::FromHex(0x0E3F1B) : Color::White();
  }
  // The effects sit below the two outer boxes, at the same x, for the kept picture. The pixel
  // check reads the third icon only.
  CreateAngelEffect(&host.Tree().Root(), {-0.54f, -0.6f, 0});
  CreateSkullSmokeEffect(&host.Tree().Root(), {0.54f, -0.6f, 0});
  host.StepFrames(30);
  Image s = Frame("characters_markers");
  ASSERT_TRUE(s);
  // The cross icon's centre is white.
  Vec2 c = camera->WorldToScreen({kCell, 0.6f, 0}, host.GetViewport());
  EXPECT_EQ(ReadPixel(s, static_cast<int>(c.x), static_cast<int>(c.y)), 0xFFFFFFu);
}

}  // namespace
}  // namespace zk
