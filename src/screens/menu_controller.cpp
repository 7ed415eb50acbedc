// The main menu: set-up from the player's progress, its buttons and the entry transition.
#include "screens/menu_controller.h"

#include "app/game_controller.h"
#include "app/scene_controller.h"
#include "app/transition_screen.h"
#include "catalogue/level_manager.h"
#include "daily/daily_manager.h"
#include "flow/scene_info.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/text.h"
#include "platform/scene/animator.h"
#include "platform/services/device.h"
#include "platform/ui/button.h"
#include "play/hint_button.h"
#include "progress/player_info_controller.h"
#include "scenery/bkg_content.h"
#include "screens/event_button.h"
#include "screens/screen_helpers.h"
#include "screens/world_button.h"
#include "text/text_format.h"

namespace zk {

// Fills the main menu from the player's progress and the date, plays its entry and carries taps on
// to other screens. Start colours and fills the buttons, then runs EntryTransition, which picks
// the entry by the game controller's worldIndex. The routes to other screens end in ReplaceScene,
// which sets _leaving; the tap handlers test that flag first, so a second tap during the closing
// animation is ignored. Progress that arrives later from the cloud refills the world buttons and
// the hint count.
MenuController::MenuController(std::string name) : Node(std::move(name)) {}

MenuController::~MenuController() = default;

void MenuController::Start() {
  GameController* gc = GameController::Controller;
  SetupWorldButtons();
  SetupDaily();
  if (hintButton && gc) {
    hintButton->Setup(gc->darkColor, Color::White(), Color::White());
    if (PlayerInfoController* p = PlayerInfoController::Controller)
      hintButton->SetHints(p->GetHints());
  }
  if (bkgContent && gc) bkgContent->SetColor(gc->darkSoftColor);
  StartRoutine(EntryTransition());
}

void MenuController::OnEnable() {
  _cloudSub =
      PlayerInfoController::OnLoadCloudData.SubscribeScoped([this] { Handle_OnLoadCloudData(); });
  // Starting from an empty list keeps one subscription per button, so a click is not handled
  // twice.
  _worldSubs.clear();
  for (WorldButton* b : worldButtons) {
    _worldSubs.push_back(b->OnClick.SubscribeScoped(
        [this](WorldButton* button, int index) { Handle_OnClickWorld(button, index); }));
  }
  if (dailyButton)
    _dailySub = dailyButton->OnClick.SubscribeScoped([this] { SelectDailyButton(); });
}

void MenuController::OnDisable() {
  _cloudSub.Reset();
  _worldSubs.clear();
  _dailySub.Reset();
}

// The offer's callback captures this controller, so listening ends before the controller goes
// away.
void MenuController::OnDestroy() {
  hintsOffer.StopListening();
  hintsOffer.Close();
}

// Runs at Start and again after a cloud load. A button's position in worldButtons is its world
// number and also indexes demonColors and demonNames, so those need at least as many entries as
// there are buttons.
void MenuController::SetupWorldButtons() {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  LevelManager* levels = LevelManager::Manager;
  if (!gc) return;
  for (size_t w = 0; w < worldButtons.size(); ++w) {
    WorldButton* b = worldButtons[w];
    const int world = static_cast<int>(w);
    b->Setup(gc->darkColor, gc->demonColors[w], Color::White(), world);
    // The lower-cased name is the stem of the text keys: a demon named "Abc" would look up
    // "abc_name" and "abc_info".
    std::string name = ToLowerText(gc->demonNames[w]);
    std::string title = ToUpperText(Localize(name + "_name"));
    std::string subtitle = ToLowerText(Localize(name + "_info"));
    b->Fill(title, subtitle, player ? player->GetLevel(world) : 0,
            levels ? levels->GetLevelsPerWorld(world) : 0);
    // Without a player controller the world counts as locked, matching the progress of 0 shown
    // above.
    if (!player || !player->IsUnlockWorld(world)) b->Lock();
  }
}

void MenuController::SetupDaily() {
  GameController* gc = GameController::Controller;
  if (!gc) return;
  // The time is read once, so the day index and the daily text belong to the same moment even
  // around midnight.
  const CivilDateTime now = DailyManager::Now();
  const int day = DailyManager::GetDayIndex(now);
  // The button keeps the daily world's own colour, while the demon's name, the title and the heart
  // follow the day index.
  const Color daily = gc->demonColors[kDailyWorldIndex];
  if (dailyButton) {
    dailyButton->Setup(daily, Color::White(), gc->darkColor, daily);
    dailyButton->SetIconColor(daily);
    std::string demon = Localize(ToLowerText(gc->demonNames[static_cast<size_t>(day)]) + "_name");
    std::string info =
        DailyManager::Manager ? DailyManager::Manager->GetDailyInfo(now, demon) : demon;
    dailyButton->Fill(Localize("challenge_name"), info, 0);
  }
  if (titleImage) titleImage->color = gc->demonColors[static_cast<size_t>(day)];
  if (heartImage) heartImage->color = gc->demonSecColors[static_cast<size_t>(day)];
}

Routine MenuController::EntryTransition() {
  co_await WaitForSeconds(kEntryWait);
  GameController* gc = GameController::Controller;
  // Zero or more names the world or daily challenge to open on; -1 means there is none, and the
  // menu fades in instead.
  const int world = gc ? gc->worldIndex : -1;
  if (gc && world >= 0) {
    // The static state puts the sliding buttons at x 0 before their positions are read below, so
    // the circle opens on the icon's final place.
    QuickShow();
    co_await WaitForSeconds(kQuickShowWait);
    Node* focus = nullptr;
    if (world >= kDailyWorldIndex) {
      focus = dailyButton ? static_cast<Node*>(dailyButton->iconImage) : nullptr;
    } else if (static_cast<size_t>(world) < worldButtons.size()) {
      focus = worldButtons[static_cast<size_t>(world)]->iconImage;
    }
    // With no matching button the circle opens from the canvas centre.
    Vec2 pos = focus ? screens::ScreenPositionOf(*focus)
                     : screens::CurrentViewport().CanvasToScreen({0, 0});
    gc->TransitionCanvasFadeOut(pos, 0, 0);
  } else {
    Show(kShowSeconds);
    // Arriving without a circle of its own (settings, a first start), the menu still makes
    // sure the circle is open: a closed one would leave the player a black screen.
    TransitionScreen* t = gc ? gc->transitionScreen : nullptr;
    if (t && !t->IsMoving() && t->OpeningSize() < t->MaxSize)
      gc->TransitionCanvasFadeOut(screens::CurrentViewport().CanvasToScreen({0, 0}), 0, 0);
  }
  // Cleared after use, so a later entry without a chosen world does not open on an old button.
  if (gc) gc->worldIndex = -1;
  // Set last, because the autoplay guide waits for HasEntered before it taps.
  _entered = true;
}

// The duration reaches just the background; the buttons and title follow the times fixed in the
// animator state.
void MenuController::Show(float duration) {
  if (bkgContent) bkgContent->FadeIn(duration);
  if (animator) animator->Play(ShowState);
}

void MenuController::QuickShow() {
  if (bkgContent) bkgContent->FadeIn(0);
  if (animator) animator->Play(StaticState);
}

void MenuController::Hide(float duration) {
  if (bkgContent) bkgContent->FadeOut(duration);
  if (animator) animator->Play(HideState);
}

// The flag goes up before the wait begins, so taps during `delay` are already refused. Nothing
// here lowers it again, so call this once the menu is sure to be replaced.
void MenuController::ReplaceScene(int sceneType, float delay) {
  _leaving = true;
  StartRoutine(screens::ReplaceSceneLater(static_cast<SceneType>(sceneType), SceneName, delay));
}

void MenuController::Handle_OnClickWorld(WorldButton* worldButton, int index) {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (!gc || !player || _leaving) return;
  if (player->IsUnlockWorld(index)) {
    // The number of solved levels doubles as the zero-based index of the next one: with 7 solved,
    // index 7 is the eighth level.
    gc->SetWorldIndex(index, player->GetLevel(index));
    Vec2 pos = screens::ScreenPositionOf(worldButton ? *worldButton->iconImage
                                                     : static_cast<const Node&>(*this));
    float delay = gc->TransitionCanvasFadeIn(Color::Black(), pos, 200);
    // The time returned by the closing circle becomes the wait, so the scene changes after the
    // animation and not in the middle of it.
    ReplaceScene(static_cast<int>(SceneType::World), delay);
  } else {
    // A locked world leaves _leaving unset, so the menu stays usable after the alert.
    gc->ShowAlert(Localize("world_lock_title"), Localize("world_lock_message"),
                  Localize("default_ok"));
  }
}

void MenuController::SelectDailyButton() {
  GameController* gc = GameController::Controller;
  if (!gc || _leaving) return;
  // EntryTransition sends this index to the daily button, so if it is still set on the way back
  // the circle opens there.
  gc->worldIndex = kDailyWorldIndex;
  gc->currentDate = Device::Shared().Now();
  Vec2 pos = screens::ScreenPositionOf(
      dailyButton ? static_cast<const Node&>(*dailyButton->iconImage) : *this);
  float delay = gc->TransitionCanvasFadeIn(Color::Black(), pos, 200);
  ReplaceScene(static_cast<int>(SceneType::Daily), delay);
}

void MenuController::SelectSettings() {
  if (_leaving) return;
  // Asked before Hide, so a refusal leaves the menu visible and _leaving unset.
  if (screens::RefuseIfMissing(SceneType::Settings, SceneName)) return;
  Hide(kShowSeconds);
  ReplaceScene(static_cast<int>(SceneType::Settings), kShowSeconds);
}

void MenuController::SelectMap() {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (!gc || _leaving) return;
  // The map opens on the page of the world with the most recent progress: the last world
  // that is open and has a solved level.
  int world = 0;
  // Later matches overwrite earlier ones: with solved levels in worlds 0 and 2 but none in 1, the
  // result is 2. With no match it stays 0.
  for (int w = 0; w < kSinWorldCount; ++w) {
    if (player && player->IsUnlockWorld(w) && player->GetLevel(w) > 0) world = w;
  }
  gc->SetWorldIndex(world, player ? player->GetLevel(world) : 0);
  Vec2 pos = screens::ScreenPositionOf(mapButton ? static_cast<const Node&>(*mapButton) : *this);
  float delay = gc->TransitionCanvasFadeIn(Color::Black(), pos, 0);
  ReplaceScene(static_cast<int>(SceneType::Map), delay);
}

// Opening the offer does not leave the menu, so _leaving stays unset.
void MenuController::SelectHints() {
  if (!GameController::Controller || _leaving) return;
  hintsOffer.Open();
}

void MenuController::UpdateHintButton(int hints) {
  if (hintButton) hintButton->SetHints(hints);
}

void MenuController::Handle_OnLoadCloudData() {
  SetupWorldButtons();
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (player && hintButton) hintButton->SetHints(player->GetHints());
}

}  // namespace zk
