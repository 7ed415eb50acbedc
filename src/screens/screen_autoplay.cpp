// Guides for the autoplay bot on the World screen and the menu, and its moves on the level
// complete screen.
#include "screens/screen_autoplay.h"

#include <memory>
#include <optional>
#include <string>

#include "app/scene_controller.h"
#include "catalogue/level_manager.h"
#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "play/autoplay.h"
#include "progress/player_info_controller.h"
#include "screens/level_cell.h"
#include "screens/level_complete_controller.h"
#include "screens/level_complete_screen.h"
#include "screens/levels_row.h"
#include "screens/menu_controller.h"
#include "screens/screen_helpers.h"
#include "screens/world_button.h"
#include "screens/world_controller.h"
#include "services/overlays.h"
#include "services/transition_screen.h"
#include "tutorial/zirka_speech_panel.h"

namespace zk {

namespace {

// The screen now shown, when it is `name` and its circle has finished opening.
Node* ShownScreen(const Autoplay& bot, const char* name) {
  SceneController* sc = SceneController::Controller;
  Host* host = Host::Current();
  if (!sc || !host || sc->scenesStuck.empty() || sc->lastScene() != name) return nullptr;
  const TransitionScreen* transition = bot.Services().GetOverlays().transitionScreen;
  if (transition && transition->IsMoving()) return nullptr;
  return host->Screens().ScreenRoot(name);
}

int LevelsLeft(int world) {
  PlayerInfoController* player = PlayerInfoController::Controller;
  LevelManager* levels = LevelManager::Manager;
  if (!player || !levels || !player->IsUnlockWorld(world)) return 0;
  return levels->GetLevelsPerWorld(world) - player->GetLevel(world);
}

// Gives up on a target that does not lead anywhere (a screen the game does not have yet):
// after a few taps on the same spot of the same screen it answers nothing, so the bot's
// idle time runs out.
struct RepeatGuard {
  const Node* screen = nullptr;
  Vec2 at;
  int taps = 0;
  std::optional<Vec2> Allow(const Node* shown, Vec2 p) {
    if (shown == screen && (p - at).SqrLength() < 4) {
      if (++taps > 3) return std::nullopt;
    } else {
      screen = shown;
      at = p;
      taps = 1;
    }
    return p;
  }
};

std::optional<Vec2> WorldGuide(const Autoplay& bot, RepeatGuard& guard) {
  Node* root = ShownScreen(bot, WorldController::SceneName);
  WorldController* c = root ? WorldScreen::ControllerOf(*root) : nullptr;
  if (!c || !c->HasStarted() || c->IsLeaving()) return std::nullopt;
  PlayerInfoController* player = PlayerInfoController::Controller;
  const int solved = player ? player->GetLevel(c->World()) : 0;
  const size_t row = static_cast<size_t>(solved / LevelsRow::kCells);
  if (LevelsLeft(c->World()) <= 0 || row >= c->_levelsRows.size()) {
    Log("Autoplay: world " + std::to_string(c->World()) + " done, back to the menu");
    return guard.Allow(root, screens::ScreenPositionOf(*c->backButton));
  }
  LevelCell* cell =
      c->_levelsRows[row]->levelCells[static_cast<size_t>(solved % LevelsRow::kCells)];
  Vec2 at = screens::ScreenPositionOf(*cell);
  if (c->scrollRect && !c->scrollRect->Contains(at)) {
    c->scrollRect->ScrollTo(c->SnapOffset(), false);
    at = screens::ScreenPositionOf(*cell);
  }
  return guard.Allow(root, at);
}

std::optional<Vec2> MenuGuide(const Autoplay& bot, RepeatGuard& guard) {
  Node* root = ShownScreen(bot, MenuController::SceneName);
  MenuController* c = root ? MenuScreen::ControllerOf(*root) : nullptr;
  if (!c || !c->HasEntered() || c->IsLeaving()) return std::nullopt;
  // The world the bot last played, or the next one that still has levels.
  const int from = bot.LastWorld() < 0 ? 0 : bot.LastWorld();
  for (int k = 0; k < static_cast<int>(c->worldButtons.size()); ++k) {
    int w = (from + k) % static_cast<int>(c->worldButtons.size());
    if (LevelsLeft(w) <= 0) continue;
    Log("Autoplay: opening world " + std::to_string(w));
    return guard.Allow(root, screens::ScreenPositionOf(*c->worldButtons[static_cast<size_t>(w)]));
  }
  return std::nullopt;
}

// The level complete screen: once the mascot has said its message, a tap leads on.
class LevelCompleteMoves : public AutoplayScreen {
 public:
  bool IsActive() const override {
    LevelCompleteController* c = Shown();
    return c && !c->IsLeaving();
  }

  Routine Act(Autoplay& bot) override {
    LevelCompleteController* c = Shown();
    if (!c || !c->HasStruck() || !c->speechPanel || !c->speechPanel->IsContinueShown()) return {};
    return WaitThenTap(&bot, Autoplay::ScreenCenter());
  }

 private:
  static LevelCompleteController* Shown() {
    Host* host = Host::Current();
    return host ? LevelCompleteScreen::Find(host->Screens()) : nullptr;
  }
  Routine WaitThenTap(Autoplay* bot, Vec2 at) {
    co_await WaitForSeconds(Autoplay::kReadMessage);
    co_await bot->Tap(at);
    co_await WaitForSeconds(Autoplay::kAfterTap);
  }
};

}  // namespace

void AddScreenGuides(Autoplay& bot) {
  bot.AddScreen(std::make_unique<LevelCompleteMoves>());
  auto worldGuard = std::make_shared<RepeatGuard>();
  auto menuGuard = std::make_shared<RepeatGuard>();
  bot.screenGuides.push_back(
      [worldGuard](const Autoplay& b) { return WorldGuide(b, *worldGuard); });
  bot.screenGuides.push_back([menuGuard](const Autoplay& b) { return MenuGuide(b, *menuGuard); });
}

void AddScreenGuides(Host& host) {
  if (auto* bot = dynamic_cast<Autoplay*>(host.Tree().Root().Find("Autoplay")))
    AddScreenGuides(*bot);
}

}  // namespace zk
