// Board drop rules: bounds, counters, strikes and lives, release test, completion, replay.
#include "level/board_rules.h"

#include <gtest/gtest.h>

#include "support/drop_cases.h"

namespace zk {
namespace {

using CT = CharacterType;

BoardRules Board(int cols, int rows, std::vector<CharacterInfo> chars) {
  BoardRules b;
  b.Setup(cols, rows, chars);
  return b;
}

// On a 5 x 3 board columns run 0 to 4 and rows 0 to 2; one cell outside is enough to refuse the
// whole piece.
TEST(BoardRulesTest, OutOfBoundsIsRefusedAndLogged) {
  BoardRules b = Board(5, 3, {});
  std::vector<std::string> log;
  b.SetLog([&](std::string_view line) { log.emplace_back(line); });
  EXPECT_FALSE(b.IsAllowedPositions({{4, 0}, {5, 0}}));
  EXPECT_FALSE(b.IsAllowedPositions({{0, -1}}));
  // One line per refused call. The log is compared before the later calls, so what CanRelease
  // writes to it is left open.
  EXPECT_EQ(log, (std::vector<std::string>{"IS OUT OF BOUNDS", "IS OUT OF BOUNDS"}));
  EXPECT_TRUE(b.IsAllowedPositions({{3, 0}, {4, 2}}));
  EXPECT_FALSE(b.CanRelease({{4, 0}, {5, 0}}));
}

TEST(BoardRulesTest, CountersWithOverlaps) {
  BoardRules b = Board(2, 1, {});
  b.ManageDrop({{0, 0}, {1, 0}});
  b.ManageDrop({{1, 0}});
  EXPECT_EQ(b.GetPieceCount({1, 0}), 2);
  b.ManageDrag({{1, 0}});
  EXPECT_EQ(b.GetPieceCount({1, 0}), 1);
  EXPECT_TRUE(b.IsComplete()) << "lifting one of two covering pieces leaves the cell covered";
}

// ManageDrop returns the index of the struck figure in creation order, or -1; the Bishop is 0 and
// dies on the second strike, the Knight is 1 and needs three.
TEST(BoardRulesTest, BishopAndKnightLivesThroughDrops) {
  BoardRules b = Board(2, 1, {{0, 0, CT::Bishop}, {1, 0, CT::Knight}});
  EXPECT_EQ(b.ManageDrop({{0, 0}}), 0);
  EXPECT_FALSE(b.Figures()[0].IsDead());
  EXPECT_EQ(b.ManageDrop({{0, 0}}), 0);
  EXPECT_TRUE(b.Figures()[0].IsDead());
  EXPECT_EQ(b.ManageDrop({{0, 0}}), -1) << "a third drop strikes nothing";
  EXPECT_EQ(b.GetCharactersForPositions({{0, 0}})[0].second, CT::Empty);

  for (int i = 0; i < 2; ++i) EXPECT_EQ(b.ManageDrop({{1, 0}}), 1);
  EXPECT_FALSE(b.IsComplete()) << "a Knight with one life left keeps the board open";
  EXPECT_EQ(b.ManageDrop({{1, 0}}), 1);
  EXPECT_TRUE(b.IsComplete());
  // No piece is lifted here: giving the Knight a life back is enough to reopen the board, so
  // completion depends on lives as well as on the counters.
  b.AddLife(1);
  EXPECT_FALSE(b.IsComplete());
}

TEST(BoardRulesTest, DropStrikesFirstLivingDemonInCreationOrder) {
  // Pawn at (1,0) created before Pawn at (0,0): a piece over a dead first Pawn and the
  // second strikes the second.
  BoardRules b = Board(2, 1, {{1, 0, CT::Pawn}, {0, 0, CT::Pawn}});
  EXPECT_EQ(b.ManageDrop({{1, 0}}), 0);
  EXPECT_TRUE(b.CanRelease({{0, 0}, {1, 0}})) << "a dead demon reads Empty";
  EXPECT_EQ(b.ManageDrop({{0, 0}, {1, 0}}), 1);
}

// The release test and the hints replay decide every case of the drop table alike.
TEST(BoardRulesTest, DropTableThroughTheReleaseTestAndTheReplay) {
  for (const DropCase& c : DropCases()) {
    const Level level = c.MakeLevel();
    BoardRules b(level);
    for (const DropCase::Piece& p : c.before) {
      const auto cells = MatrixPositions(p.matrix, p.origin);
      // A refused earlier piece would leave the board in another state than the case describes, so
      // the test stops here.
      ASSERT_TRUE(b.CanRelease(cells)) << c.what;
      b.ManageDrop(cells);
    }
    EXPECT_EQ(b.CanRelease(MatrixPositions(c.piece.matrix, c.piece.origin)), c.allowed) << c.what;

    ReplayResult r = ReplayPlacements(level, c.Placements());
    const std::string refused = "piece " + std::to_string(c.PieceIndex()) + " is refused at (" +
                                std::to_string(c.piece.origin.x) + ", " +
                                std::to_string(c.piece.origin.y) + ")";
    // A refusal ends the replay: with piece index 2 it has made 2 drops when refused and 3 when
    // allowed.
    EXPECT_EQ(r.drops, c.PieceIndex() + (c.allowed ? 1 : 0)) << c.what;
    // An allowed piece may still leave another fault, such as an incomplete board, so only the
    // refusal text is compared.
    EXPECT_EQ(r.fault == refused, !c.allowed) << c.what << ": " << r.fault;
  }
}

TEST(BoardRulesTest, CompletionIgnoresBlockedCellsAndAllowsDoubleCover) {
  BoardRules b = Board(3, 1, {{0, 0, CT::Obstacle}, {2, 0, CT::Pawn}});
  b.ManageDrop({{1, 0}});
  EXPECT_FALSE(b.IsComplete());
  // Cell 1 is now covered twice and the Pawn is struck; the Obstacle's cell stays bare and does
  // not count.
  b.ManageDrop({{1, 0}, {2, 0}});
  EXPECT_TRUE(b.IsComplete());
}

TEST(BoardRulesTest, ObstaclesAreNeverStruck) {
  BoardRules b = Board(1, 1, {{0, 0, CT::Obstacle}});
  EXPECT_EQ(b.ManageDrop({{0, 0}}), -1);
  EXPECT_EQ(b.GetCharactersForPositions({{0, 0}})[0].second, CT::Obstacle);
}

TEST(BoardRulesTest, ReplayHints) {
  Level level(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 1}}}, {{0, 3, 0}, {1, 0, 0}}, {0, 4});
  EXPECT_TRUE(ReplayHints(level).complete) << ReplayHints(level).fault;

  Level wrong = level;
  // A hint is row * columns + column: 4 is (1, 1), while 3 is (0, 1), where the Human stands.
  wrong.hints = {0, 3};  // piece 1 over the Human
  ReplayResult r = ReplayHints(wrong);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.fault, "piece 1 is refused at (0, 1)");

  Level spare = level;
  spare.pieces.push_back({{1}});
  spare.hints.push_back(-1);
  EXPECT_TRUE(ReplayHints(spare).complete) << "the extra piece stays in the tray";
  ReplayResult all = ReplayPlacements(spare, {{0, {0, 0}}, {1, {1, 1}}, {2, {1, 1}}});
  EXPECT_FALSE(all.complete) << "every piece on the board of a level with an extra piece";
}

}  // namespace
}  // namespace zk
