// Board figures: strikes and revivals with their sounds, states, items and dots; drawing
// order by row; obstacles' trees; the appearing routine.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "characters/character.h"
#include "characters/character_effects.h"
#include "characters/character_item.h"
#include "characters/dot_lifes.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/draw/particles.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/scene/animator.h"
#include "platform/scene/physics.h"
#include "scenery/art/character_art.h"

namespace zk {
namespace {

constexpr Color kLevelColor = Color::FromHex(0xFF2E88);

// Gives each test its own host and a fixed random seed. Tests advance time in frames of 1/60 s, so
// 30 frames are half a second.
class CharacterTest : public ::testing::Test {
 protected:
  CharacterTest() : host(std::make_unique<HeadlessBackend>()) { Random::Shared().SetSeed(42); }

  template <class T>
  T* Make(Character::Type type, int x = 0, int y = 0, int rows = 6) {
    // Creates the figure under the root and casts it to the class the test asks for. The order
    // passed to Setup is rows - y: in a board of six, row 0 gets 6 and row 5 gets 1. One frame
    // then runs before the test looks at the figure.
    auto* c = dynamic_cast<T*>(CreateCharacter(&host.Tree().Root(), type));
    EXPECT_NE(c, nullptr);
    c->Setup(kLevelColor, x, y, rows - y);
    host.StepFrames(1);
    return c;
  }

  Host host;
};

TEST_F(CharacterTest, KnightLosesShieldThenSwordThenDies) {
  auto* knight = Make<DemonKnight>(Character::Type::Knight);
  ASSERT_EQ(knight->items.size(), 2u);
  EXPECT_EQ(knight->lifes, 3);
  EXPECT_EQ(knight->dotLifes->DotCount(), 3);
  EXPECT_EQ(knight->dotLifes->FilledCount(), 3);

  struct Step {
    bool thrown0, thrown1;
    int filled;
  };
  // Items leave from the end of the list: the first strike throws items[1], the second throws
  // items[0]. Each strike also empties one dot, so 3 filled dots become 2 and then 1.
  const Step afterHit[] = {{false, true, 2}, {true, true, 1}};
  for (const Step& s : afterHit) {
    // False means that the figure survived the strike. The last life below returns true.
    EXPECT_FALSE(knight->RemoveLife());
    EXPECT_EQ(knight->lastPlayedClip, knight->shieldClip);
    EXPECT_EQ(knight->animator->CurrentStateName(), "Demon_Damage");
    EXPECT_EQ(knight->items[0]->IsThrown(), s.thrown0);
    EXPECT_EQ(knight->items[1]->IsThrown(), s.thrown1);
    EXPECT_EQ(knight->dotLifes->FilledCount(), s.filled);
    EXPECT_EQ(knight->hitFX->animator->CurrentStateName(), "HitFX_Anim");
    // Gives the thrown item 40 frames to fly before the next strike.
    host.StepFrames(40);
  }
  // Thrown items leave: pushed sideways away from the figure and falling.
  EXPECT_GT(knight->items[0]->rigid->localPosition.x, 0);
  // This item was thrown first and has flown for 80 frames by now, against 40 for items[0]. The
  // two leave on opposite sides.
  EXPECT_LT(knight->items[1]->rigid->localPosition.x, 0);
  EXPECT_LT(knight->items[1]->rigid->localPosition.y, -1);

  // The bones belong to death alone: two strikes have not started them, and the third does.
  EXPECT_FALSE(knight->bonesParticleSystem->IsPlaying());
  EXPECT_TRUE(knight->RemoveLife());
  EXPECT_TRUE(knight->IsDead());
  EXPECT_EQ(knight->lifes, 0);
  EXPECT_EQ(knight->lastPlayedClip, knight->damageClip);
  EXPECT_EQ(knight->animator->CurrentStateName(), "Demon_Kill");
  EXPECT_TRUE(knight->bonesParticleSystem->IsPlaying());
  EXPECT_GT(knight->bonesParticleSystem->AliveCount(), 0);
  EXPECT_EQ(knight->dotLifes->FilledCount(), 0);
  // Lost lives empty the dots but do not remove them, so the row keeps its length.
  EXPECT_EQ(knight->dotLifes->DotCount(), 3);

  // A further strike is a caller's slip: lives stay at zero.
  EXPECT_TRUE(knight->RemoveLife());
  EXPECT_EQ(knight->lifes, 0);
}

TEST_F(CharacterTest, BishopLosesItsSwordAndGetsItBack) {
  auto* bishop = Make<DemonBishop>(Character::Type::Bishop);
  ASSERT_EQ(bishop->items.size(), 1u);
  CharacterItem* sword = bishop->items[0];
  // Checked before the strike, so the blood found afterwards must come from it.
  EXPECT_EQ(bishop->bloodParticleSystem->AliveCount(), 0);

  EXPECT_FALSE(bishop->RemoveLife());
  EXPECT_EQ(bishop->lastPlayedClip, bishop->swordClip);
  EXPECT_TRUE(sword->IsThrown());
  // State names are put together from the item's own prefix, so the animator needs states under
  // exactly these names.
  EXPECT_EQ(sword->animator->CurrentStateName(), sword->prefixAnim + "_Scale");
  EXPECT_GT(bishop->bloodParticleSystem->AliveCount(), 0);
  EXPECT_FALSE(bishop->bonesParticleSystem->IsPlaying());
  EXPECT_EQ(bishop->dotLifes->FilledCount(), 1);
  host.StepFrames(30);
  // After half a second of flight the sword is away from its origin, so the reset below has
  // something to undo.
  EXPECT_NE(sword->rigid->localPosition, (Vec3{0, 0, 0}));

  LogCapture log;
  // False because the bishop was still alive. AddLife returns true only when it brings a dead
  // figure back, as the pawn test shows.
  EXPECT_FALSE(bishop->AddLife());
  EXPECT_TRUE(log.Contains("Add: 2"));
  EXPECT_EQ(bishop->lifes, 2);
  EXPECT_EQ(sword->lastPlayedClip, sword->clip);
  // Without this the comparison above could pass with two null clips.
  EXPECT_NE(sword->clip, nullptr);
  EXPECT_EQ(sword->animator->CurrentStateName(), sword->prefixAnim + "_Reset");
  EXPECT_FALSE(sword->IsThrown());
  EXPECT_EQ(sword->rigid->localPosition, (Vec3{0, 0, 0}));
  // The spin must be cleared along with the position, or the sword would come back tilted.
  EXPECT_EQ(sword->rigid->localRotation, 0);
  host.StepFrames(30);
  // Back in place: it no longer falls.
  EXPECT_EQ(sword->rigid->localPosition, (Vec3{0, 0, 0}));
  EXPECT_EQ(bishop->dotLifes->FilledCount(), 2);
}

TEST_F(CharacterTest, DeadPawnComesBackToLife) {
  auto* pawn = Make<DemonPawn>(Character::Type::Pawn);
  EXPECT_EQ(pawn->dotLifes->DotCount(), 1);
  // A pawn has a single life, so the first strike already kills it.
  EXPECT_TRUE(pawn->RemoveLife());
  EXPECT_EQ(pawn->dotLifes->FilledCount(), 0);
  host.StepFrames(30);

  LogCapture log;
  // True reports a revival, which plays the appearing sound and its own animation instead of just
  // filling a dot.
  EXPECT_TRUE(pawn->AddLife());
  EXPECT_FALSE(pawn->IsDead());
  EXPECT_EQ(pawn->lastPlayedClip, pawn->appearClip);
  EXPECT_EQ(pawn->animator->CurrentStateName(), "Demon_Revive");
  EXPECT_EQ(pawn->dotLifes->FilledCount(), 1);
  EXPECT_TRUE(log.Contains("Add: 1"));
  // Within a second the revival must pass into idle by itself and leave the body at its full size.
  host.StepFrames(60);
  EXPECT_EQ(pawn->animator->CurrentStateName(), "Demon_Idle");
  EXPECT_NEAR(pawn->body->localScale.x, 1, 0.05f);
}

TEST_F(CharacterTest, LowerRowsDrawInFront) {
  const Character::Type kinds[] = {Character::Type::Human,  Character::Type::Obstacle,
                                   Character::Type::Pawn,   Character::Type::Bishop,
                                   Character::Type::Knight, Character::Type::King};
  struct Row {
    int y, raise;
  };
  // The raise is (6 - y) * 10: row 0 gets 60, row 5 gets 10 and row 2 gets 40. Row 0 is the
  // lowest, so it is drawn last.
  const Row rows[] = {{0, 60}, {5, 10}, {2, 40}};
  for (Character::Type kind : kinds) {
    for (const Row& row : rows) {
      Character* c = Make<Character>(kind, 1, row.y, 6);
      ASSERT_FALSE(c->bodyRenders.empty());
      for (Sprite* s : c->bodyRenders) {
        // Each sprite keeps its order from the template and is raised as a whole with its figure,
        // so the layers inside a figure do not change.
        EXPECT_EQ(s->sortingOrder, c->TemplateOrder(s) + row.raise)
            << static_cast<int>(kind) << " row " << row.y;
      }
      // Everything a figure draws stays inside its own band of ten orders.
      for (CharacterItem* item : c->items) {
        // Whole-number division by ten names the band: orders 60 to 69 all give 6. An item whose
        // order reached 70 would slip into the figure in front.
        EXPECT_EQ(item->mainRender->sortingOrder / 10, row.raise / 10);
      }
      for (const DotLife& d : c->dotLifes->Dots()) {
        EXPECT_EQ(d.circle->sortingOrder / 10, row.raise / 10);
      }
      EXPECT_EQ(c->matrixPos, (BoardPos{1, row.y}));
    }
  }
}

TEST_F(CharacterTest, SetupAgainKeepsOrdersFromTheTemplate) {
  auto* pawn = Make<DemonPawn>(Character::Type::Pawn, 0, 0, 6);
  // The second Setup must start from the template orders, not the current ones. The result is +30
  // and not 60 + 30 = 90.
  pawn->Setup(kLevelColor, 0, 3, 3);
  for (Sprite* s : pawn->bodyRenders) EXPECT_EQ(s->sortingOrder, pawn->TemplateOrder(s) + 30);
}

TEST_F(CharacterTest, ObstacleShowsOneTreeInTheLevelColour) {
  std::set<int> seen;
  std::set<bool> mirrored;
  // Each seed fixes one choice of tree and mirroring. Over 24 seeds every tree and both directions
  // must turn up, and the outcome is the same on each run.
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    Random::Shared().SetSeed(seed);
    auto* obstacle = Make<Obstacle>(Character::Type::Obstacle);
    EXPECT_EQ(obstacle->type, Character::Type::Obstacle);
    EXPECT_TRUE(obstacle->IsObstacle());
    // An obstacle has zero lives from the start, so having no lives must not count as dead for it.
    EXPECT_FALSE(obstacle->IsDead());
    int shown = 0;
    for (size_t i = 0; i < obstacle->trees.size(); ++i) {
      Sprite* t = obstacle->trees[i];
      EXPECT_EQ(t->color, kLevelColor);
      if (t->ActiveSelf()) {
        ++shown;
        EXPECT_EQ(static_cast<int>(i), obstacle->ShownTree());
        mirrored.insert(t->flipX);
      }
    }
    // Exactly one tree may be active, and the loop has checked that it is the one ShownTree
    // reports.
    EXPECT_EQ(shown, 1);
    // Only the red channel is compared for the block, while the trees must match the whole colour.
    EXPECT_EQ(obstacle->block->color.r, kLevelColor.r);
    seen.insert(obstacle->ShownTree());
    obstacle->Hide();
    EXPECT_EQ(obstacle->animator->CurrentStateName(), "Obstacle_Hide");
    // Removes the figure before the next seed, so 24 obstacles do not pile up under the root.
    obstacle->Destroy();
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(art::kTreeKinds));
  EXPECT_EQ(mirrored.size(), 2u);
}

TEST_F(CharacterTest, HitFlashHoldsThenFades) {
  auto* knight = Make<DemonKnight>(Character::Type::Knight);
  knight->RemoveLife();
  ASSERT_FALSE(knight->bodyRenders.empty());
  // The flash is at full strength at once, before any frame has run.
  for (Sprite* s : knight->bodyRenders) EXPECT_FLOAT_EQ(s->flash, 0.65f);
  host.StepFrames(12);  // 0.2 s: still held
  for (Sprite* s : knight->bodyRenders) EXPECT_FLOAT_EQ(s->flash, 0.65f);
  // 12 + 45 = 57 frames since the strike.
  host.StepFrames(45);  // 0.95 s: fading
  for (Sprite* s : knight->bodyRenders) {
    EXPECT_GT(s->flash, 0.f);
    EXPECT_LT(s->flash, 0.65f);
  }
  // A second hit while fading starts the look over.
  knight->RemoveLife();
  for (Sprite* s : knight->bodyRenders) EXPECT_FLOAT_EQ(s->flash, 0.65f);
  // Counted from the second hit. Together with the check at 0.95 s this puts the end of the fade
  // between 0.95 and 1.33 s after a strike.
  host.StepFrames(80);  // 1.33 s
  for (Sprite* s : knight->bodyRenders) EXPECT_FLOAT_EQ(s->flash, 0.f);
}

TEST_F(CharacterTest, DemonAppearsAfterItsDelayAndHumansAsPlaced) {
  auto* pawn = Make<DemonPawn>(Character::Type::Pawn);
  auto* bishop = Make<DemonBishop>(Character::Type::Bishop);
  auto* human = Make<Human>(Character::Type::Human);
  Node& board = host.Tree().Root();
  EXPECT_EQ(pawn->animator->CurrentStateName(), "Demon_Hidden");
  // The routines run on the root and not on the figures. A delay of 0.3 s is 18 frames, so the
  // checks after 17 and 19 frames stand on either side of it.
  board.StartRoutine(pawn->ShowAnim(0.3f));
  board.StartRoutine(bishop->ShowAnim(0.05f));
  board.StartRoutine(human->ShowAnim(0));
  host.StepFrames(17);  // 0.283 s
  EXPECT_EQ(pawn->animator->CurrentStateName(), "Demon_Hidden");
  // The sound must wait for the delay as well, and not play when the routine starts.
  EXPECT_EQ(pawn->lastPlayedClip, nullptr);
  host.StepFrames(2);
  EXPECT_EQ(pawn->animator->CurrentStateName(), "Demon_Show");
  EXPECT_EQ(pawn->lastPlayedClip, pawn->appearClip);
  // The bishop's sword fills in with the show.
  host.StepFrames(60);
  EXPECT_EQ(bishop->animator->CurrentStateName(), "Demon_Idle");
  EXPECT_NEAR(bishop->sword->spriteRenders[0]->color.a, 1, 1e-3);
  // A human stands in idle from the start, so its routine plays no sound and shows no appearing
  // animation.
  EXPECT_EQ(human->lastPlayedClip, nullptr);
  EXPECT_EQ(human->animator->CurrentStateName(), "Human_Idle");
}

TEST_F(CharacterTest, AppearingRoutineOutlivesItsFigure) {
  auto* pawn = Make<DemonPawn>(Character::Type::Pawn);
  Node* board = host.Tree().Root().AddChild<Node>("board");
  // The board owns the routine, so destroying the pawn does not stop it. When its 12 frames of
  // waiting end it must notice that the figure is gone and finish without touching it.
  RoutineHandle h = board->StartRoutine(pawn->ShowAnim(0.2f));
  pawn->Destroy();
  host.StepFrames(20);  // the wait ends after the figure is gone
  EXPECT_FALSE(host.Tree().Routines().IsRunning(h));
}

TEST_F(CharacterTest, DemonItemsThrowAndComeBackOnCommand) {
  auto* knight = Make<DemonKnight>(Character::Type::Knight);
  // These calls throw the items directly, with no strike involved.
  knight->ForceShield();
  knight->ForceSword();
  EXPECT_TRUE(knight->shield->IsThrown());
  EXPECT_TRUE(knight->sword->IsThrown());
  // Lets both items fall, so the zero position below comes from the reset and not from items that
  // never moved.
  host.StepFrames(30);
  knight->ResetShield();
  knight->ResetSword();
  EXPECT_FALSE(knight->shield->IsThrown());
  EXPECT_EQ(knight->sword->rigid->localPosition, (Vec3{0, 0, 0}));
  // Figures without items ignore the calls.
  auto* pawn = Make<DemonPawn>(Character::Type::Pawn);
  pawn->ForceSword();
  pawn->ResetShield();
  EXPECT_TRUE(pawn->items.empty());
}

TEST_F(CharacterTest, FactoryMakesEachKind) {
  struct Case {
    Character::Type type;
    int lifes, dots;
    size_t items;
    bool blocking;
  };
  // Some figures break the pattern of one dot per life: the king has a life but no dots. Humans
  // and obstacles block, demons do not. An obstacle has no lives and still must not report itself
  // dead.
  const Case cases[] = {
      {Character::Type::Human, 1, 1, 0, true},   {Character::Type::Obstacle, 0, 0, 0, true},
      {Character::Type::Pawn, 1, 1, 0, false},   {Character::Type::Bishop, 2, 2, 1, false},
      {Character::Type::Knight, 3, 3, 2, false}, {Character::Type::King, 1, 0, 0, false}};
  for (const Case& c : cases) {
    Character* ch = Make<Character>(c.type);
    EXPECT_EQ(ch->type, c.type);
    EXPECT_EQ(ch->lifes, c.lifes);
    EXPECT_EQ(ch->dotLifes->DotCount(), c.dots);
    EXPECT_EQ(ch->items.size(), c.items);
    EXPECT_EQ(ch->IsObstacle(), c.blocking);
    EXPECT_FALSE(ch->IsDead());
  }
  // An empty cell has no figure, so the factory returns null and callers must be ready for it.
  EXPECT_EQ(CreateCharacter(&host.Tree().Root(), Character::Type::Empty), nullptr);
}

TEST_F(CharacterTest, DotsRowIsCentred) {
  auto* knight = Make<DemonKnight>(Character::Type::Knight);
  const auto& dots = knight->dotLifes->Dots();
  ASSERT_EQ(dots.size(), 3u);
  // Dots stand 0.1 apart around the middle: for three the offsets are (i - 1) * 0.1.
  EXPECT_NEAR(dots[0].node->localPosition.x, -0.1f, 1e-6);
  EXPECT_NEAR(dots[1].node->localPosition.x, 0.f, 1e-6);
  EXPECT_NEAR(dots[2].node->localPosition.x, 0.1f, 1e-6);
  EXPECT_EQ(dots[0].border->color, Color::Black());
  EXPECT_EQ(dots[0].circle->color, kLevelColor);
}

TEST_F(CharacterTest, CompletionEffectsRemoveThemselves) {
  // A parent of its own holds nothing but the effects, so its child count tells when they are
  // gone.
  Node* board = host.Tree().Root().AddChild<Node>("board");
  CreateAngelEffect(board, {0.54f, 0.54f, 0});
  CreateSkullSmokeEffect(board, {1.08f, 0, 0});
  host.StepFrames(2);
  // Both must still be there after two frames. By frame 132, or 2.2 s, they must have removed
  // themselves.
  EXPECT_EQ(board->Children().size(), 2u);
  // The board stands at the origin, so the world position equals the one passed in.
  EXPECT_NEAR(board->Children()[0]->WorldPosition().x, 0.54f, 1e-5);
  host.StepFrames(130);
  EXPECT_TRUE(board->Children().empty());
}

}  // namespace
}  // namespace zk
