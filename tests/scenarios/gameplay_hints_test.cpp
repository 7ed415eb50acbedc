// Hints on the play screen: placing and moving solution pieces, their cost, a held piece, the
// idle highlight, and the hints alert with its rewarded video.
#include <gtest/gtest.h>

#include "characters/character.h"
#include "characters/character_item.h"
#include "characters/demon_boss.h"
#include "characters/demon_circle.h"
#include "gameplay_fixture.h"
#include "localization/localization_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/draw/text.h"
#include "platform/scene/animator.h"
#include "platform/services/rewarded_video.h"
#include "platform/ui/event_system.h"
#include "play/hint_button.h"
#include "play/hints_alert.h"
#include "services/ads_manager.h"
#include "services/alert_canvas.h"
#include "text/text_format.h"

namespace zk {
namespace {

using testing::GameplayRun;

// The alert panels now open under the game controller's parent, newest last.
std::vector<AlertCanvas*> Alerts() {
  std::vector<AlertCanvas*> out;
  Node* parent = GameController::Controller->Parent();
  for (const auto& child : parent->Children()) {
    if (auto* a = dynamic_cast<AlertCanvas*>(child.get()); a && !a->IsDestroyed()) out.push_back(a);
  }
  return out;
}

HintsAlert* OpenHintsAlert() {
  Node* parent = GameController::Controller->Parent();
  for (const auto& child : parent->Children()) {
    if (auto* a = dynamic_cast<HintsAlert*>(child.get()); a && !a->IsDestroyed()) return a;
  }
  return nullptr;
}

TEST(GameplayHints, HintMovesAMisplacedPieceAndCostsOneHint) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  Character* pawn = run.Grid().Enemies()[0];
  run.Place(0, {1, 0});  // legal, but not the solution's place
  ASSERT_EQ(run.Input().PieceBlocks().size(), 1u);
  ASSERT_FALSE(pawn->IsDead());
  EXPECT_EQ(run.Player().GetHints(), 3);
  EXPECT_EQ(c.hintButton->CountText(), "x 3");

  run.TapCanvas(*c.hintButton);
  ASSERT_EQ(run.Input().PieceBlocks().size(), 1u);
  PieceBlock* moved = run.Input().GetPieceBlock(0);
  EXPECT_EQ(moved->GetOriginGridPosition(), (BoardPos{0, 0}));
  EXPECT_TRUE(pawn->IsDead());
  EXPECT_EQ(moved->demon, pawn);
  EXPECT_EQ(run.Player().GetHints(), 2);
  EXPECT_EQ(c.hintButton->CountText(), "x 2");

  // The next hint (after the button's short cool-down) places piece 1 and solves the level;
  // once solved, hints cost nothing.
  run.Seconds(0.4f);
  run.TapCanvas(*c.hintButton);
  EXPECT_EQ(run.Player().GetHints(), 1);
  EXPECT_FALSE(c.IsPlaying());
  EXPECT_FALSE(c.DropHintPiece()) << "every solution piece lies on its place";
}

// Level 2 of world 0: a pawn at (0, 0); piece 1 (two cells upright) belongs at (2, 0).
TEST(GameplayHints, APieceMovedAwayFromItsDemonHandsTheLinkOn) {
  GameplayRun run(0, 2);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  Character* pawn = run.Grid().Enemies()[0];
  run.Place(1, {0, 0});
  ASSERT_TRUE(pawn->IsDead());
  ASSERT_EQ(run.Input().GetPieceBlock(1)->demon, pawn);

  ASSERT_TRUE(c.DropHintPiece());  // piece 0 onto its place, over the dead pawn
  EXPECT_EQ(run.Input().GetPieceBlock(0)->demon, nullptr);
  ASSERT_TRUE(c.DropHintPiece());  // piece 1 moved to (2, 0): its link goes to piece 0
  EXPECT_EQ(run.Input().GetPieceBlock(1)->GetOriginGridPosition(), (BoardPos{2, 0}));
  EXPECT_TRUE(pawn->IsDead());
  EXPECT_EQ(run.Input().GetPieceBlock(0)->demon, pawn);
  EXPECT_EQ(run.Input().GetPieceBlock(1)->demon, nullptr);
}

// A hint that moves a piece to a place that still covers the demon it struck: the new piece
// takes the old strike over and the demon shows nothing again. Piece 0 of each level is laid
// beside its solution place, over the same demon, and the hint moves it.
TEST(GameplayHints, AMovedPieceStillOverItsDemonKeepsTheStrikeWithoutReplayingIt) {
  struct Case {
    int world, level;
    BoardPos laid;  // legal place of piece 0 that covers the demon of its solution place
    BoardPos demonAt;
    int livesAfter;
  } cases[] = {
      {0, 13, {1, 0}, {2, 2}, 0},  // a Pawn, struck dead
      {2, 4, {0, 1}, {1, 2}, 1},   // a Bishop: it lost its sword and keeps one life
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.world << ":" << k.level);
    GameplayRun run(k.world, k.level);
    ASSERT_TRUE(run.WaitPlaying());
    GameplayController& c = *run.C();
    Character* demon = nullptr;
    for (Character* d : run.Grid().Enemies())
      if (d->matrixPos == k.demonAt) demon = d;
    ASSERT_NE(demon, nullptr);
    run.PlaceDirect(0, k.laid);
    run.Step(40);
    ASSERT_EQ(run.Input().GetPieceBlock(0)->demon, demon);
    ASSERT_EQ(demon->lifes, k.livesAfter);
    std::vector<std::string> states;
    EventToken t = demon->animator->OnStateEntered.Subscribe(
        [&states](const std::string& s) { states.push_back(s); });
    std::vector<const AudioClip*> itemSounds;
    for (CharacterItem* item : demon->items) itemSounds.push_back(item->lastPlayedClip.get());
    LogCapture log;

    ASSERT_TRUE(c.DropHintPiece());
    run.Step(40);
    PieceBlock* moved = run.Input().GetPieceBlock(0);
    EXPECT_EQ(moved->GetOriginGridPosition(), run.HintOrigin(0));
    EXPECT_EQ(moved->demon, demon);
    EXPECT_EQ(demon->lifes, k.livesAfter);
    EXPECT_TRUE(states.empty()) << "replayed: " << ::testing::PrintToString(states);
    EXPECT_FALSE(log.Contains("Add: ")) << "no life came back";
    for (size_t i = 0; i < demon->items.size(); ++i)
      EXPECT_EQ(demon->items[i]->lastPlayedClip.get(), itemSounds[i]) << "no weapon came back";
    demon->animator->OnStateEntered.Unsubscribe(t);
    // The board's rules agree: the demon still counts as struck once by one placed piece.
    for (const auto& [pos, type] : run.Grid().GetCharactersForPositions({k.demonAt}))
      EXPECT_EQ(type == CharacterType::Empty, k.livesAfter == 0);
  }
}

// The circle opens 0.5 s into the level and the board takes touches at 0.85 s; a hint tapped
// in between is served, and the set-up that follows leaves the struck demon dead.
TEST(GameplayHints, AHintTappedWhileTheLevelIsShownIsServed) {
  GameplayRun run(0, 1);
  for (int i = 0; i < 600 && !(run.C() && EventSystem::Current() &&
                               EventSystem::Current()->IsEnabled() && run.C()->hintButton);
       ++i)
    run.Step(1);
  GameplayController& c = *run.C();
  ASSERT_FALSE(c.IsPlaying()) << "still in the level's set-up";
  Character* pawn = run.Grid().Enemies()[0];
  run.TapCanvas(*c.hintButton);
  ASSERT_FALSE(c.IsPlaying());
  EXPECT_EQ(run.Player().GetHints(), 2);
  ASSERT_NE(run.Input().GetPieceBlock(0), nullptr);
  EXPECT_EQ(run.Input().GetPieceBlock(0)->GetOriginGridPosition(), run.HintOrigin(0));
  EXPECT_TRUE(pawn->IsDead());

  ASSERT_TRUE(run.WaitPlaying());
  EXPECT_TRUE(pawn->IsDead());
  EXPECT_NE(pawn->animator->CurrentStateName(), "Demon_Idle") << "a dead demon is not shown";
  EXPECT_FALSE(run.Input().IsAttackBoxFull(0));
  EXPECT_TRUE(run.Input().IsAttackBoxFull(1));
  int lit = 0;
  for (CircleSymbol* s : c.demonBoss->demonCircle->symbols) lit += s->isVisible;
  EXPECT_EQ(lit, 0) << "the dead demon's symbol stays dark";
  // The level goes on as usual: the last piece solves it.
  run.PlaceOnHint(1);
  EXPECT_FALSE(c.IsPlaying());
}

TEST(GameplayHints, AHeldPieceGoesBackToItsSlotBeforeTheHint) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  Vec2 hold = run.FingerFor(0, {1, 0});
  run.DragHold(run.SlotScreen(0), hold);
  ASSERT_NE(run.Input().currentPieceBlock, nullptr);
  c.SelectHint();
  EXPECT_EQ(run.Input().currentPieceBlock, nullptr);
  ASSERT_EQ(run.Input().PieceBlocks().size(), 1u);
  EXPECT_EQ(run.Input().GetPieceBlock(0)->GetOriginGridPosition(), (BoardPos{0, 0}));
  EXPECT_EQ(run.Player().GetHints(), 2);
  run.Up(hold);  // the finger lifts later: nothing more happens
  run.Step(30);
  EXPECT_EQ(run.Input().PieceBlocks().size(), 1u);
  EXPECT_FALSE(run.Input().IsAttackBoxFull(0));
}

TEST(GameplayHints, IdleHighlightStartsAfterTheHintTimeAndRestartsOnATap) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  GameController::Controller->hintTime = 2;
  c.SetHintButtonDefault();
  EXPECT_EQ(c.hintAnimator->CurrentStateName(), HintButton::OrgState);
  run.Seconds(1.9f);
  EXPECT_EQ(c.hintAnimator->CurrentStateName(), HintButton::OrgState);
  run.Seconds(0.2f);
  EXPECT_EQ(c.hintAnimator->CurrentStateName(), HintButton::HighlightState);
  run.TapCanvas(*c.hintButton);
  EXPECT_EQ(c.hintAnimator->CurrentStateName(), HintButton::OrgState);
  EXPECT_TRUE(c.IsHighlightRunning());
}

TEST(GameplayHints, WithNoHintsTheAlertOffersAVideoThatAddsVideoHints) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  for (int i = 0; i < 3; ++i) run.Player().RemoveHint();
  c.hintButton->SetHints(run.Player().GetHints());
  EXPECT_TRUE(c.hintButton->ShowsPlus());
  EXPECT_EQ(c.hintButton->CountText(), "");

  run.TapCanvas(*c.hintButton);
  HintsAlert* alert = OpenHintsAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->animator->CurrentStateName(), HintsAlert::ShowState);
  EXPECT_EQ(alert->titleLabel->text, Localize("hints_title"));
  EXPECT_EQ(alert->offerButton.label->text,
            Format(Localize("hints_value"), GameController::Controller->videoHints));
  EXPECT_TRUE(run.Input().PieceBlocks().empty()) << "no hint was placed";

  run.Seconds(0.5f);
  run.TapCanvas(*alert->offerButton.button);
  EXPECT_EQ(alert->animator->CurrentStateName(), HintsAlert::HideState);
  auto& sdk = dynamic_cast<SimulatedRewardedVideoSdk&>(AdsManager::Manager->Sdk());
  ASSERT_NE(sdk.Overlay(), nullptr) << "the video plays";
  run.Seconds(sdk.GetSettings().videoSeconds + 0.2f);
  sdk.CloseOverlay();
  run.Seconds(0.3f);
  EXPECT_EQ(run.Player().GetHints(), GameController::Controller->videoHints);
  EXPECT_EQ(c.hintButton->CountText(), "x 3");
  EXPECT_EQ(OpenHintsAlert(), nullptr) << "the alert removed itself";
  EXPECT_TRUE(Alerts().empty());

  // A second video (once loaded) closed early adds nothing and says so.
  run.Seconds(1.2f);
  c.ShowVideoHints();
  run.Step(2);
  ASSERT_NE(sdk.Overlay(), nullptr);
  run.Seconds(1);
  sdk.CloseOverlay();
  run.Seconds(0.3f);
  EXPECT_EQ(run.Player().GetHints(), 3);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0]->messageLabel->text, Localize("ads_message_skipped"));
  EXPECT_EQ(Alerts()[0]->dismissButton.label->text, Localize("default_ok"));
}

TEST(GameplayHints, NoVideoReadyShowsTheDefaultError) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  auto& sdk = dynamic_cast<SimulatedRewardedVideoSdk&>(AdsManager::Manager->Sdk());
  sdk.GetSettings().noFill = true;
  // The video loaded at start was used up; the next one does not come.
  run.C()->ShowVideoHints();
  run.Step(2);
  if (sdk.Overlay()) sdk.CloseOverlay();
  run.Seconds(0.5f);
  for (AlertCanvas* a : Alerts()) a->Hide();
  run.Seconds(1);
  run.C()->ShowVideoHints();
  run.Step(2);
  ASSERT_FALSE(Alerts().empty());
  EXPECT_EQ(Alerts().back()->messageLabel->text, Localize("error_title"));
  EXPECT_EQ(run.Player().GetHints(), 3);
}

// The alert sits above the screens and outlives its fade: the screen forgets it once it is
// removed, opens a new one on the next tap, and closes it when the screen goes away, so the
// offer never calls into a screen that is gone.
TEST(GameplayHints, TheHintsAlertOpensAgainAndClosesWithTheScreen) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  for (int i = 0; i < 3; ++i) run.Player().RemoveHint();
  c.hintButton->SetHints(0);

  run.TapCanvas(*c.hintButton);
  HintsAlert* first = OpenHintsAlert();
  ASSERT_NE(first, nullptr);
  run.Seconds(0.5f);
  run.TapCanvas(*first->closeButton.button);
  run.Seconds(HintsAlert::RemoveDelay + 0.2f);
  EXPECT_EQ(OpenHintsAlert(), nullptr);
  EXPECT_EQ(c.hintsAlert, nullptr) << "the removed panel is forgotten";

  run.TapCanvas(*c.hintButton);
  HintsAlert* second = OpenHintsAlert();
  ASSERT_NE(second, nullptr) << "a second tap opens the alert again";
  EXPECT_EQ(c.hintsAlert, second);

  // The screen is unloaded while the alert is up (as after a level that finished under it).
  ASSERT_NE(c.Parent(), nullptr);
  c.Parent()->Destroy();
  run.Step(1);
  ASSERT_EQ(GameplayController::Current, nullptr) << "the play screen is gone";
  EXPECT_TRUE(second->IsHiding());
  EXPECT_FALSE(second->onOffer) << "the offer no longer reaches the screen";
  run.Seconds(HintsAlert::RemoveDelay + 0.2f);
  EXPECT_EQ(OpenHintsAlert(), nullptr) << "the alert closed with the screen";
}

}  // namespace
}  // namespace zk
