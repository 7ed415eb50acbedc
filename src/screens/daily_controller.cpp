// The daily challenge screen: the week's day buttons from the stored results, the locks, and
// the way into a day.
#include "screens/daily_controller.h"

#include <algorithm>

#include "app/game_controller.h"
#include "characters/demon_big.h"
#include "daily/daily_manager.h"
#include "flow/scene_info.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/canvas.h"
#include "platform/draw/text.h"
#include "platform/host/viewport_layout.h"
#include "platform/services/device.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "progress/player_info_controller.h"
#include "scenery/infinite_bkg.h"
#include "screens/daily_challenge_button.h"
#include "screens/score_cell.h"
#include "screens/screen_art.h"
#include "screens/screen_helpers.h"
#include "text/text_format.h"

namespace zk {

// Runs the screen where the player picks one of seven daily challenges. DailyScreen::Build creates
// the nodes and hands their pointers to the controller; Start then fixes the week and day, colours
// the header and fills the day buttons through SetupButtons. A tap reaches Handle_OnClick, which
// either shows an alert or goes on to StartDayChallenge. Both ways out, into a day or back to the
// menu, end in ReplaceScene, which sets _leaving so that later taps do nothing while the
// replacement is pending.
DailyController::DailyController(std::string name) : Node(std::move(name)) {}

// Needs a GameController and leaves the screen unfilled without one. The world index is set here
// and not again on a tap, so StartDayChallenge only has to add the level index.
void DailyController::Start() {
  GameController* gc = GameController::Controller;
  if (!gc) return;
  gc->worldIndex = kDailyWorldIndex;
  // Opened straight from the command line no date was chosen yet: today.
  if (gc->currentDate == DateTime{}) gc->currentDate = Device::Shared().Now();
  // The entry date is turned into calendar form once, so the week key and the day index are taken
  // from the same moment. _weekKey is later used by Handle_OnClick to look up whether a day is
  // solved.
  const CivilDateTime entry = DailyManager::ToCivil(gc->currentDate);
  _weekKey = DailyManager::GetWeekKey(entry);
  _today = DailyManager::GetDayIndex(entry);
  // The challenge files are read when first needed: now, as the player is to pick one.
  if (DailyManager::Manager) DailyManager::Manager->EnsureLoaded();
  // The day index selects the colour directly, so demonColors needs an entry for every day from 0
  // to 6. The demon, the title and the score cell all share this colour.
  const Color todayColor = gc->demonColors[static_cast<size_t>(_today)];
  if (demon) demon->SetupColor(todayColor, gc->darkColor);
  if (titleLabel) {
    titleLabel->text = Localize("challenge_name");
    titleLabel->color = todayColor;
  }
  if (infiniteBkg && gc) {
    const Palette palette = gc->GetPalette();
    infiniteBkg->Setup(kDailyWorldIndex, &palette);
  }
  if (playerScoreCell) {
    playerScoreCell->SetColors(gc->darkColor, todayColor);
    PlayerInfoController* player = PlayerInfoController::Controller;
    playerScoreCell->SetUsername(player ? player->playerData.info.name
                                        : Localize("player_default_name"));
  }
  SetupButtons();
  // Started last, when the header and day buttons already have their colours and texts, so the
  // transition does not uncover a half-filled screen.
  if (transitionZone) gc->TransitionCanvasFadeOut(screens::ScreenPositionOf(*transitionZone), 0, 0);
}

// Fills the buttons in a fixed order: Setup gives the index and colours, Fill the texts and
// result, and then Empty or ShowLock adjusts what is visible. With a current day of 2, buttons 0
// to 2 show their challenge and 3 to 6 are emptied.
void DailyController::SetupButtons() {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  DailyManager* daily = DailyManager::Manager;
  const CivilDateTime now = DailyManager::Now();
  const int nowDay = DailyManager::GetDayIndex(now);
  // Stands in for the stored week when there is no player, so the loop can read dayScores in the
  // same way in both cases.
  WeekScore none;
  const WeekScore& week = player ? player->GetWeekScore(DailyManager::GetWeekKey(now)) : none;
  for (size_t d = 0; d < dailyButtons.size(); ++d) {
    DailyChallengeButton* b = dailyButtons[d];
    if (!b) continue;
    const int day = static_cast<int>(d);
    b->Setup(day, gc->darkColor, gc->demonColors[d], Color::White());
    // The localization key is the lower-case demon name followed by "_name". The translated name
    // is also the title when there is no DailyManager.
    std::string demonName = Localize(ToLowerText(gc->demonNames[d]) + "_name");
    const ScoreData& score = week.dayScores[d];
    b->Fill(daily ? daily->GetDailyChallengeTitle(day, demonName) : demonName,
            daily ? daily->GetDayFormat(now, day) : std::string(),
            daily ? daily->GetDayName(day) : std::string(), score.score, score.isFinish);
    // Empty comes after Fill because the weekday that stays visible on a future day is one of the
    // texts Fill receives. The lock is not looked up for such a day, and without a player no lock
    // state is set.
    if (day > nowDay) {
      b->Empty();
    } else if (player) {
      b->ShowLock(!player->IsUnlockChallenge(day));
    }
  }
}

// The subscriptions are held in members and released in OnDisable, so a disabled screen reacts to
// neither logins nor day taps. _daySubs runs parallel to dailyButtons, and a null button leaves
// its slot untouched.
void DailyController::OnEnable() {
  if (GameController* gc = GameController::Controller) {
    _loginSub = gc->DidUserLogin.SubscribeScoped([this](const std::string& user) {
      if (playerScoreCell) playerScoreCell->SetUsername(user);
    });
  }
  for (size_t d = 0; d < dailyButtons.size(); ++d) {
    if (dailyButtons[d])
      _daySubs[d] =
          dailyButtons[d]->OnClick.SubscribeScoped([this](int day) { Handle_OnClick(day); });
  }
}

void DailyController::OnDisable() {
  _loginSub.Reset();
  for (Subscription& s : _daySubs) s.Reset();
}

// Decides what a tap on a day leads to. The solved check comes before the lock check, so a day
// with a finished result opens even if its challenge counts as locked.
void DailyController::Handle_OnClick(int dayIndex) {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (!gc || !player || _leaving || dayIndex < 0 || dayIndex > 6) return;
  if (player->GetDailyScore(_weekKey, dayIndex).isFinish) {
    Log("Complete Challenge: Check Score or Share");
    StartDayChallenge(dayIndex);
  } else if (!player->IsUnlockChallenge(dayIndex)) {
    Log("Current Challenge: Play Tutorial First");
    // Days 5 and 6 get the general world lock message. Days 0 to 4 get a message that names the
    // day's demon in upper case.
    if (dayIndex > 4) {
      gc->ShowAlert(Localize("world_lock_title"), Localize("world_lock_message"),
                    Localize("default_ok"));
    } else {
      std::string demon = ToUpperText(
          Localize(ToLowerText(gc->demonNames[static_cast<size_t>(dayIndex)]) + "_name"));
      gc->ShowAlert(Localize("challenge_lock_title"),
                    Format(Localize("challenge_lock_message"), demon), Localize("default_ok"));
    }
  } else {
    Log("Current Challenge or Played Challenge");
    StartDayChallenge(dayIndex);
  }
}

// Loads the challenge data before anything is changed: if that fails, _leaving is still false and
// the player can choose again. Without a DailyManager the check is skipped.
void DailyController::StartDayChallenge(int dayIndex) {
  GameController* gc = GameController::Controller;
  if (!gc || _leaving) return;
  if (DailyManager* daily = DailyManager::Manager; daily && !daily->EnsureLoaded()) {
    // A broken challenge file (logged by the calendar): say so and stay on the screen.
    gc->ShowAlertDefaultError();
    return;
  }
  gc->levelIndex = dayIndex;
  // CloseCircleOn starts the closing transition and returns the delay after which the scene is
  // replaced.
  ReplaceScene(static_cast<int>(SceneType::Gameplay), screens::CloseCircleOn(transitionZone, 200));
}

void DailyController::SelectBack() {
  if (!GameController::Controller || _leaving) return;
  ReplaceScene(static_cast<int>(SceneType::Menu), screens::CloseCircleOn(backButton, 0));
}

// sceneType is the integer value of a SceneType and is cast back here. _leaving is set before the
// routine starts and is not cleared again, so one screen instance leaves only once.
void DailyController::ReplaceScene(int sceneType, float delay) {
  _leaving = true;
  StartRoutine(screens::ReplaceSceneLater(static_cast<SceneType>(sceneType), SceneName, delay));
}

// --- layout

std::unique_ptr<Node> DailyScreen::Build() {
  auto root = std::make_unique<Node>(DailyController::SceneName);
  auto* c = root->AddChild<DailyController>();
  c->infiniteBkg = root->AddChild<InfiniteBkg>();
  c->infiniteBkg->sortingOrder = -1000;
  auto* canvas = root->AddChild<Canvas>("DailyCanvas", 10);
  float canvasHeight = screens::CurrentViewport().CanvasHeight();
  // Half of the height the canvas has beyond the reference, and 0 on a shorter canvas. With 200
  // extra units the header and demon move up by 100 and the score cell by 50, while the day
  // buttons stay where they are.
  const float extra = std::max(0.f, (canvasHeight - kReferenceHeight) * 0.5f);

  c->demon = canvas->AddChild<DemonBig>(kDailyWorldIndex, false, kDemonHeight);
  c->demon->localPosition = {0, kDemonY + extra, 0};
  c->transitionZone = canvas->AddChild<Node>("TransitionZone");
  c->transitionZone->localPosition = c->demon->localPosition;
  c->titleLabel = canvas->AddChild<Label>("TitleLabel", "", 84);
  c->titleLabel->bold = true;
  c->titleLabel->localPosition = {40, kHeaderY + extra, 0};
  auto back = screens::MakeRoundButton(*canvas, "BackButton", {-430, kHeaderY + extra},
                                       screen_art::BackArrow());
  c->backButton = back.button;
  back.button->isScreenBack = true;  // Backspace presses it
  c->playerScoreCell = canvas->AddChild<ScoreCell>();
  c->playerScoreCell->localPosition = {0, kScoreY + extra * 0.5f, 0};
  for (size_t d = 0; d < c->dailyButtons.size(); ++d) {
    auto* b = canvas->AddChild<DailyChallengeButton>(static_cast<int>(d),
                                                     "DailyChallengeButton" + std::to_string(d));
    // The days run downwards from y 276 in steps of 170, which puts the seventh at -744. The
    // buttons are 152 high, so 18 units remain between neighbours.
    b->localPosition = {0, kFirstDayY - kDayStep * static_cast<float>(d), 0};
    c->dailyButtons[d] = b;
  }
  // The header keeps to the canvas's top edge at every size.
  canvas->AddChild<ViewportLayout>([c, back = back.button](const Viewport& vp) {
    const float extra = std::max(0.f, (vp.CanvasHeight() - kReferenceHeight) * 0.5f);
    c->demon->localPosition.y = kDemonY + extra;
    c->transitionZone->localPosition = c->demon->localPosition;
    c->titleLabel->localPosition.y = kHeaderY + extra;
    back->localPosition.y = kHeaderY + extra;
    c->playerScoreCell->localPosition.y = kScoreY + extra * 0.5f;
  });
  DailyController* controller = c;
  back.button->OnClick.Subscribe([controller] { controller->SelectBack(); });
  root->AddChild<FocusGroup>()->SetPreferred(c->dailyButtons.front()->button);
  return root;
}

// Finds the controller by the default node name from its constructor, so giving the node another
// name breaks this lookup. The result is null if nothing matches or the node found is of another
// type.
DailyController* DailyScreen::ControllerOf(Node& screenRoot) {
  return dynamic_cast<DailyController*>(screenRoot.Find("DailyController"));
}

}  // namespace zk
