// The bot's tutorial moves.
#include "tutorial/tutorial_autoplay.h"

#include <memory>

#include "board/level_cursor.h"
#include "board/player_attack_controller.h"
#include "platform/draw/canvas.h"
#include "platform/host/host.h"
#include "play/autoplay.h"
#include "services/alert_canvas.h"
#include "services/screen_services.h"
#include "tutorial/tutorial_gameplay_controller.h"
#include "tutorial/tutorial_panel.h"
#include "tutorial/tutorial_screen.h"

namespace zk {

namespace {

// The alert now up (the privacy prompt), or nullptr.
AlertCanvas* FindAlert(Node& node) {
  // Searches depth first. An inactive alert does not match, but its children are still searched.
  if (auto* alert = dynamic_cast<AlertCanvas*>(&node); alert && alert->ActiveInHierarchy())
    return alert;
  for (const auto& child : node.Children()) {
    if (AlertCanvas* found = FindAlert(*child)) return found;
  }
  return nullptr;
}

// The tutorial counts once the screen after it has taken over (or, if none comes, after a
// while), so a run that ends with it ends on the next screen.
constexpr float kLandTimeout = 3;

// Plays the tutorial one action at a time: hint pieces while the board is in play, taps while the
// mascot talks. After the closing tap it stays pending until the tutorial is gone, and only then
// counts the level.
class TutorialMoves : public AutoplayScreen {
 public:
  bool IsActive() const override {
    TutorialGameplayController* c = Shown();
    // Stays active while pending even with no tutorial shown, because Act still has to count the
    // level.
    return _pending || (c && !c->IsFinishing());
  }

  // Starts at most one action per call. An empty routine means there is nothing to do yet.
  Routine Act(Autoplay& bot) override {
    TutorialGameplayController* c = Shown();
    Host* host = Host::Current();
    if (_pending) {
      if (!c || _waited >= kLandTimeout) {
        _pending = false;
        // Uses the world and level saved before the last tap, since the session may already point
        // elsewhere.
        bot.CountSolved(_world, _level);
        return {};
      }
      return WaitAFrame();
    }
    if (!c || !host || !c->tutorialPanel) return {};
    const Viewport vp = host->GetViewport();
    // The privacy prompt of the first start: accept it.
    if (AlertCanvas* alert = FindAlert(host->Tree().Root());
        alert && alert->rightButton.button && alert->rightButton.button->IsLive()) {
      return TapAndWait(bot, CanvasLocalToScreen(*alert->rightButton.button, vp).Apply({0, 0}),
                        Autoplay::kReadMessage);
    }
    if (c->IsPlaying()) {
      const Level& level = c->_level;
      for (size_t k = 0; k < level.hints.size(); ++k) {
        // Skips hints with a negative cell and attack boxes that are not full; the first remaining
        // piece is the one played.
        if (level.hints[k] < 0 || !c->attackController->IsAttackBoxFull(static_cast<int>(k)))
          continue;
        if (bot.byKeys && c->cursor) {
          return KeysThenWait(&bot, c->cursor, c->attackController, static_cast<int>(k),
                              level.GetOrigin(level.hints[k]));
        }
        Vec2 from, to;
        // When no drag can be worked out for the piece, the bot does nothing on this call.
        if (!Autoplay::DragFor(c->attackController, c->battleGrid, level, static_cast<int>(k), from,
                               to))
          return {};
        return DragAndWait(bot, from, to);
      }
      return {};
    }
    // A line said and its continue hint up: tap the backdrop. The tap on the last step ends
    // the tutorial and records the level.
    TutorialPanel* panel = c->tutorialPanel;
    if (panel->isBkgHidden || !panel->IsContinueShown()) return {};
    if (c->IsSolved() && panel->IsLastStep()) {
      // Set before the tap, while the tutorial is still up and the session still names its level.
      _pending = true;
      _waited = 0;
      _world = bot.Services().GetSession().worldIndex;
      _level = bot.Services().GetSession().levelIndex;
    }
    return TapAndWait(bot, Autoplay::ScreenCenter(), Autoplay::kAfterTap);
  }

 private:
  static TutorialGameplayController* Shown() {
    Host* host = Host::Current();
    return host ? TutorialScreen::Find(host->Screens()) : nullptr;
  }

  Routine WaitAFrame() {
    co_await NextFrame();
    // Without a current tree a frame counts as 1/60 s, so the 3 s limit is still reached, after
    // about 180 frames.
    _waited += SceneTree::Current() ? SceneTree::Current()->DeltaTime() : 1 / 60.f;
  }

  Routine TapAndWait(Autoplay& bot, Vec2 at, float wait) { return TapThenWait(&bot, at, wait); }
  Routine DragAndWait(Autoplay& bot, Vec2 from, Vec2 to) { return DragThenWait(&bot, from, to); }
  Routine TapThenWait(Autoplay* bot, Vec2 at, float wait) {
    co_await bot->Tap(at);
    co_await WaitForSeconds(wait);
  }
  // The handles are taken by value, so the coroutine holds its own copies while it is suspended.
  Routine KeysThenWait(Autoplay* bot, NodeHandle<LevelCursor> cursor,
                       NodeHandle<PlayerAttackController> input, int k, BoardPos origin) {
    co_await bot->PlayByKeys(cursor, input, k, origin);
    co_await WaitForSeconds(Autoplay::kStepWait);
  }
  Routine DragThenWait(Autoplay* bot, Vec2 from, Vec2 to) {
    co_await bot->Drag(from, to);
    co_await WaitForSeconds(Autoplay::kStepWait);
  }

  bool _pending = false;
  // These two and `_waited` mean something only while `_pending` is true.
  int _world = 0, _level = 0;
  float _waited = 0;
};

Autoplay* FindBot(Node& node) {
  if (auto* bot = dynamic_cast<Autoplay*>(&node)) return bot;
  for (const auto& child : node.Children()) {
    if (Autoplay* found = FindBot(*child)) return found;
  }
  return nullptr;
}

}  // namespace

// The bot must already be in the host's tree, otherwise nothing is installed. Each call that finds
// it adds another TutorialMoves, so one call is enough.
void InstallTutorialAutoplay(Host& host) {
  Autoplay* bot = FindBot(host.Tree().Root());
  if (!bot) return;
  bot->AddScreen(std::make_unique<TutorialMoves>());
}

}  // namespace zk
