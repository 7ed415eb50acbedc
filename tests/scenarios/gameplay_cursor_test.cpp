// The level played by keys: the cursor walks the tray, the board and the top bar, Enter picks
// up and lays pieces through the same steps as a finger, Escape puts a held piece back, H asks
// for a hint; and a mouse holds its piece under the pointer where a finger holds it above.
#include <gtest/gtest.h>

#include <optional>

#include "board/grid_cell.h"
#include "board/level_cursor.h"
#include "board/piece_block_box.h"
#include "characters/character.h"
#include "characters/demon_boss.h"
#include "gameplay_fixture.h"
#include "platform/core/log.h"
#include "platform/input/keys.h"
#include "platform/scene/animator.h"
#include "platform/ui/focus_frame.h"
#include "play/autoplay.h"
#include "play/hint_button.h"
#include "play/hints_alert.h"

namespace zk {
namespace {

using testing::GameplayRun;

LevelCursor& Cursor(GameplayRun& run) {
  return *run.C()->cursor;
}

// The keys the bot presses, one a frame, until piece k is laid on `origin`.
bool LayByKeys(GameplayRun& run, int k, BoardPos origin, int* keys = nullptr) {
  for (int i = 0; i < Autoplay::kMaxKeysPerPiece; ++i) {
    std::optional<int32_t> key = Autoplay::NextKey(Cursor(run), run.Input(), k, origin);
    if (!key) return false;
    const bool lays = *key == Key::Return && run.Input().IsKeyHold();
    run.Press(*key);
    if (keys) ++*keys;
    if (lays) {
      run.Step(15);
      return true;
    }
  }
  return false;
}

// The pieces' boxes as the player sees them: world positions, in order.
std::vector<Vec3> BoxPositions(const PieceBlock& piece) {
  std::vector<Vec3> out;
  for (const PieceBlockBox* box : piece.boxes) out.push_back(box->WorldPosition());
  return out;
}

TEST(GameplayCursor, AWholeLevelByKeysOnANormalAndABossLevel) {
  // Level index 199 is the world's last: its boss dies with the last piece.
  for (int index : {5, 199}) {
    SCOPED_TRACE(index);
    GameplayRun run(0, index);
    ASSERT_TRUE(run.WaitPlaying());
    GameplayController& c = *run.C();
    int solved = 0;
    Subscription sub = c.OnLevelSolved.SubscribeScoped([&](int, int) { ++solved; });

    // The first key shows the cursor on the tray's first slot, and moves nothing.
    FocusFrame::SetKeysInUse(false);  // as after a tap
    EXPECT_FALSE(Cursor(run).IsShown());
    run.Press(Key::Right);
    EXPECT_TRUE(Cursor(run).IsShown());
    EXPECT_EQ(Cursor(run).GetArea(), LevelCursor::Area::Tray);
    EXPECT_EQ(Cursor(run).Slot(), 0);
    EXPECT_TRUE(Cursor(run).canvasFrame->ActiveInHierarchy());

    int keys = 0;
    for (size_t k = 0; k < c.level.hints.size(); ++k) {
      if (c.level.hints[k] < 0) continue;
      const BoardPos origin = run.HintOrigin(static_cast<int>(k));
      ASSERT_TRUE(LayByKeys(run, static_cast<int>(k), origin, &keys)) << "piece " << k;
      if (solved) break;
      PieceBlock* laid = run.Input().GetPieceBlock(static_cast<int>(k));
      ASSERT_NE(laid, nullptr) << "piece " << k << " lies on the board";
      EXPECT_TRUE(laid->IsOrigin(origin));
      EXPECT_EQ(Cursor(run).GetArea(), LevelCursor::Area::Board);
    }
    EXPECT_EQ(solved, 1);
    EXPECT_GT(keys, 4);
    EXPECT_FALSE(c.IsPlaying());
    run.Step(2);
    EXPECT_EQ(c.demonBoss->animator->CurrentStateName() == "DemonBoss_Kill", index == 199);
    EXPECT_FALSE(Cursor(run).worldFrame->ActiveInHierarchy()) << "a solved level has no cursor";
    EXPECT_FALSE(Cursor(run).canvasFrame->ActiveInHierarchy());
  }
}

TEST(GameplayCursor, EscapePutsAKeyHeldPieceBackThenIsTheBackKey) {
  GameplayRun run(0, 5);
  ASSERT_TRUE(run.WaitPlaying());
  FocusFrame::SetKeysInUse(false);
  run.Press(Key::Right);
  run.Press(Key::Return);  // picks piece 0 up; it stands on the board, held
  ASSERT_TRUE(run.Input().IsKeyHold());
  EXPECT_FALSE(run.Input().IsAttackBoxFull(0));
  EXPECT_TRUE(run.Input().currentPieceBlock->IsInsideGrid());
  EXPECT_TRUE(Cursor(run).worldFrame->ActiveInHierarchy());
  run.Press(Key::Right);  // it follows the cursor cell by cell
  run.Press(Key::Up);

  int dropOuts = 0;
  Subscription sub = run.Input().OnDropOutPiece.SubscribeScoped([&] { ++dropOuts; });
  run.Press(Key::Back);
  EXPECT_EQ(dropOuts, 1);
  EXPECT_FALSE(run.host().QuitRequested());
  EXPECT_EQ(run.Input().currentPieceBlock, nullptr);
  EXPECT_TRUE(run.Input().IsAttackBoxFull(0));
  EXPECT_TRUE(run.Input().PieceBlocks().empty());

  // Nothing held: Escape is the back key again.
  run.Press(Key::Back);
  EXPECT_TRUE(run.host().QuitRequested());
}

// Where piece 0 would cover a human or an obstacle, or two demons: a drop there is refused.
std::optional<BoardPos> RefusedPlace(GameplayRun& run) {
  BattleGrid& grid = run.Grid();
  const PieceMatrix& m = run.C()->level.pieces[0];
  const int w = static_cast<int>(m[0].size()), h = static_cast<int>(m.size());
  for (int y = 0; y + h <= grid.GetRows(); ++y) {
    for (int x = 0; x + w <= grid.GetColumns(); ++x) {
      std::vector<BoardPos> cells;
      for (int r = 0; r < h; ++r)
        for (int col = 0; col < w; ++col)
          if (m[static_cast<size_t>(r)][static_cast<size_t>(col)] == 1)
            cells.push_back({x + col, y + r});
      int demons = 0;
      bool blocked = false;
      for (auto [pos, type] : grid.GetCharactersForPositions(cells)) {
        blocked |= type == CharacterType::Human || type == CharacterType::Obstacle;
        demons += type == CharacterType::Pawn || type == CharacterType::Bishop ||
                  type == CharacterType::Knight;
      }
      if (blocked || demons > 1) return BoardPos{x, y};
    }
  }
  return std::nullopt;
}

TEST(GameplayCursor, AFailedKeyDropIsAFailedFingerDrop) {
  struct Outcome {
    std::vector<Vec3> heldBoxes;
    bool hasObstacle = false, hasMultiDemon = false, inside = false;
    int drops = 0, dropOuts = 0;
    bool slotFull = false;
    size_t onBoard = 0;
    int covered = 0;
  };
  for (int index : {5, 12, 30, 60}) {
    std::optional<BoardPos> place;
    Outcome finger, keys;
    for (bool byKeys : {false, true}) {
      GameplayRun run(0, index);
      ASSERT_TRUE(run.WaitPlaying());
      place = RefusedPlace(run);
      if (!place) break;
      Outcome& o = byKeys ? keys : finger;
      Subscription drop = run.Input().OnDropPiece.SubscribeScoped(
          [&](const std::vector<BoardPos>&, PieceBlock*) { ++o.drops; });
      Subscription out = run.Input().OnDropOutPiece.SubscribeScoped([&] { ++o.dropOuts; });
      Vec2 hold = run.FingerFor(0, *place);
      if (byKeys) {
        FocusFrame::SetKeysInUse(false);
        run.Press(Key::Right);
        run.Press(Key::Return);
        for (int i = 0; i < 20 && run.Input().currentPieceBlock->GetOriginGridPosition() != *place;
             ++i) {
          BoardPos at = run.Input().currentPieceBlock->GetOriginGridPosition();
          run.Press(at.x < place->x   ? Key::Right
                    : at.x > place->x ? Key::Left
                    : at.y < place->y ? Key::Up
                                      : Key::Down);
        }
      } else {
        run.DragHold(run.SlotScreen(0), hold);
      }
      PieceBlock* held = run.Input().currentPieceBlock;
      ASSERT_NE(held, nullptr);
      ASSERT_TRUE(held->IsOrigin(*place));
      o.heldBoxes = BoxPositions(*held);
      o.hasObstacle = held->hasObstacle;
      o.hasMultiDemon = held->hasMultiDemon;
      o.inside = held->IsInsideGrid();
      if (byKeys) {
        run.Press(Key::Return);
      } else {
        run.Up(hold);
      }
      run.Step(30);
      o.slotFull = run.Input().IsAttackBoxFull(0);
      o.onBoard = run.Input().PieceBlocks().size();
      for (int y = 0; y < run.Grid().GetRows(); ++y)
        for (int x = 0; x < run.Grid().GetColumns(); ++x)
          o.covered += run.Grid().GetCell({x, y})->GetPieceCount();
    }
    if (!place) continue;
    SCOPED_TRACE(index);
    ASSERT_EQ(finger.heldBoxes.size(), keys.heldBoxes.size());
    for (size_t i = 0; i < finger.heldBoxes.size(); ++i) {
      EXPECT_NEAR(finger.heldBoxes[i].x, keys.heldBoxes[i].x, 1e-4f);
      EXPECT_NEAR(finger.heldBoxes[i].y, keys.heldBoxes[i].y, 1e-4f);
    }
    EXPECT_TRUE(finger.hasObstacle || finger.hasMultiDemon) << "the markers say it will not fit";
    EXPECT_EQ(finger.hasObstacle, keys.hasObstacle);
    EXPECT_EQ(finger.hasMultiDemon, keys.hasMultiDemon);
    EXPECT_EQ(finger.inside, keys.inside);
    for (const Outcome* o : {&finger, &keys}) {
      EXPECT_EQ(o->drops, 0);
      EXPECT_EQ(o->dropOuts, 1);
      EXPECT_TRUE(o->slotFull) << "the piece flew back to its slot";
      EXPECT_EQ(o->onBoard, 0u);
      EXPECT_EQ(o->covered, 0);
    }
    return;
  }
  FAIL() << "no level with a refused place for its first piece";
}

TEST(GameplayCursor, ALaidPieceIsPickedUpAgainFromTheBoard) {
  GameplayRun run(0, 5);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  const BoardPos origin = run.HintOrigin(0);
  ASSERT_TRUE(LayByKeys(run, 0, origin));
  PieceBlock* laid = run.Input().GetPieceBlock(0);
  ASSERT_NE(laid, nullptr);
  const Character* struck = laid->demon;
  const int covered = run.Grid().GetCell(origin)->GetPieceCount();

  // Enter on one of its cells lifts it, as a finger on it would: the board counts it out and
  // a demon it struck comes back to life.
  int lifts = 0;
  Subscription sub = run.Input().OnDragPiece.SubscribeScoped(
      [&](const std::vector<BoardPos>&, PieceBlock* p) { lifts += p == laid; });
  ASSERT_EQ(Cursor(run).Cell(), origin);
  run.Press(Key::Return);
  EXPECT_EQ(lifts, 1);
  ASSERT_TRUE(run.Input().IsKeyHold());
  EXPECT_EQ(run.Input().currentPieceBlock, laid);
  EXPECT_EQ(run.Grid().GetCell(origin)->GetPieceCount(), covered - 1);
  if (struck) {
    EXPECT_FALSE(struck->IsDead());
  }
  // Laid again where it was: it strikes again.
  run.Press(Key::Return);
  run.Step(15);
  EXPECT_EQ(run.Input().GetPieceBlock(0), laid);
  EXPECT_EQ(run.Grid().GetCell(origin)->GetPieceCount(), covered);
  EXPECT_EQ(laid->demon, struck);
  EXPECT_FALSE(c.IsSolved());

  // Enter on its empty slot takes it back, as a tap there does.
  for (int i = 0; i < 10 && Cursor(run).GetArea() != LevelCursor::Area::Tray; ++i)
    run.Press(Key::Down);
  for (int i = 0; i < 6; ++i) run.Press(Key::Left);
  ASSERT_EQ(Cursor(run).Slot(), 0);
  run.Press(Key::Return);
  EXPECT_TRUE(run.Input().IsAttackBoxFull(0));
  EXPECT_TRUE(run.Input().PieceBlocks().empty());
}

TEST(GameplayCursor, HAsksForAHintAndTheTopBarTakesEnter) {
  GameplayRun run(0, 5);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  const int hints = run.Player().GetHints();
  ASSERT_GT(hints, 0);
  run.Press(Key::Char('h'));
  EXPECT_EQ(run.Player().GetHints(), hints - 1);
  EXPECT_EQ(run.Input().PieceBlocks().size(), 1u);

  // With none left the hints alert opens; under it the cursor takes no keys.
  while (run.Player().GetHints() > 0) run.Player().RemoveHint();
  run.Seconds(0.5f);  // the hint button's cool-down
  run.Press(Key::Char('h'));
  run.Seconds(0.5f);
  ASSERT_NE(c.hintsAlert, nullptr);
  EXPECT_FALSE(Cursor(run).IsActive());
  FocusFrame::SetKeysInUse(false);
  run.Press(Key::Right);
  EXPECT_FALSE(Cursor(run).worldFrame->ActiveInHierarchy());
  EXPECT_FALSE(Cursor(run).canvasFrame->ActiveInHierarchy());
  run.Press(Key::Back);  // closes the alert
  run.Seconds(0.6f);
  EXPECT_EQ(c.hintsAlert, nullptr);
  EXPECT_TRUE(Cursor(run).IsActive());

  // Up from the board's top row: the top bar, back button first on the left.
  FocusFrame::SetKeysInUse(false);
  run.Press(Key::Right);
  run.Press(Key::Up);  // to the board
  for (int i = 0; i < 10 && Cursor(run).GetArea() != LevelCursor::Area::TopBar; ++i)
    run.Press(Key::Up);
  ASSERT_EQ(Cursor(run).GetArea(), LevelCursor::Area::TopBar);
  for (int i = 0; i < 3; ++i) run.Press(Key::Left);
  EXPECT_EQ(Cursor(run).TopIndex(), 0);
  EXPECT_TRUE(Cursor(run).canvasFrame->ActiveInHierarchy());
  LogCapture log;
  run.Press(Key::Return);  // the back button, as a tap on it
  EXPECT_FALSE(c.IsPlaying()) << "the level is being left";
  run.Seconds(1.5f);
  EXPECT_TRUE(log.Contains("screen WorldScene is not available"));
}

TEST(GameplayCursor, TheCursorHidesWhenThePointerIsUsed) {
  GameplayRun run(0, 5);
  ASSERT_TRUE(run.WaitPlaying());
  run.Press(Key::Right);
  ASSERT_TRUE(Cursor(run).IsShown());
  run.Tap(run.View().CanvasToScreen({0, 0}));
  EXPECT_FALSE(Cursor(run).IsShown());
  EXPECT_FALSE(Cursor(run).canvasFrame->ActiveInHierarchy());
  EXPECT_FALSE(Cursor(run).worldFrame->ActiveInHierarchy());
}

TEST(GameplayCursor, AMouseHoldsThePieceUnderThePointerAFingerAboveIt) {
  GameplayRun run(0, 5);
  ASSERT_TRUE(run.WaitPlaying());
  const PieceMatrix& m = run.C()->level.pieces[0];
  const float h = static_cast<float>(m.size());
  auto pointer = [&](InputEventType type, Vec2 at, bool mouse) {
    InputEvent e;
    e.type = type;
    e.pointer = at;
    e.fromMouse = mouse;
    run.host().InjectEvent(e);
    run.Step(1);
  };
  // Off the board, left of the tray's top: the piece hangs where the pointer holds it.
  const Vec2 at = run.View().CanvasToScreen({-300, -300});
  const Vec3 world = run.Cam().ScreenToWorld(at, run.View());
  for (bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    const Vec2 slot = run.SlotScreen(0);
    pointer(InputEventType::PointerDown, slot, mouse);
    pointer(InputEventType::PointerMove, slot + Vec2(0, -40), mouse);
    pointer(InputEventType::PointerMove, at, mouse);
    PieceBlock* held = run.Input().currentPieceBlock;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(run.Input().IsMouseHold(), mouse);
    float top = -1e9f, bottom = 1e9f;
    for (const Vec3& p : BoxPositions(*held)) {
      top = std::max(top, p.y);
      bottom = std::min(bottom, p.y);
    }
    const float middle = (top + bottom) * 0.5f;
    if (mouse) {
      EXPECT_NEAR(middle, world.y, 0.02f) << "centred on the pointer";
    } else {
      EXPECT_NEAR(bottom, world.y + PieceBlock::kHangHeight, 0.02f) << "above the finger";
      EXPECT_NEAR(top - bottom, (h - 1) * PieceBlock::SpaceBetweenBox, 0.02f);
    }
    pointer(InputEventType::PointerUp, at, mouse);
    run.Step(30);
    EXPECT_TRUE(run.Input().IsAttackBoxFull(0));
  }

  // A mouse lays the piece where the pointer holds its middle.
  const BoardPos origin = run.HintOrigin(0);
  const int w = static_cast<int>(m[0].size());
  Vec3 o = run.Grid().ClosestToPosition(origin);
  Vec3 centre{o.x + (w - 1) * 0.5f * PieceBlock::SpaceBetweenBox,
              o.y + (h - 1) * 0.5f * PieceBlock::SpaceBetweenBox, 0};
  const Vec2 target = run.Cam().WorldToScreen(centre, run.View());
  const Vec2 slot = run.SlotScreen(0);
  pointer(InputEventType::PointerDown, slot, true);
  pointer(InputEventType::PointerMove, slot + Vec2(0, -40), true);
  for (int i = 1; i <= 5; ++i)
    pointer(InputEventType::PointerMove, slot + (target - slot) * (i / 5.f), true);
  pointer(InputEventType::PointerUp, target, true);
  run.Step(15);
  PieceBlock* laid = run.Input().GetPieceBlock(0);
  ASSERT_NE(laid, nullptr);
  EXPECT_TRUE(laid->IsOrigin(origin));
}

}  // namespace
}  // namespace zk
