// Overlays: what the screens put in front of the player: alerts, the privacy and rate prompts,
// the single-line warning, the mascot's remark, the loading overlay and the circle transition
// between screens. One lives on the start-up screen; each screen is handed it when built.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "level/palette.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class LoadingCanvas;
class NotificationCanvas;
struct SaveNotice;
class TransitionScreen;
class WarningCanvas;

class Overlays : public Node {
 public:
  using OverlayAction = std::function<void()>;

  explicit Overlays(std::string name = "Overlays");
  ~Overlays() override;

  // --- set up by the start-up screen
  TransitionScreen* transitionScreen = nullptr;
  // The privacy policy page and the game's store page (web addresses; "" = none).
  std::string privacyPolicyURL;
  std::string storeURL;
  // The palette the panels are drawn in (the remark's border takes a world's colour).
  void SetPalette(const Palette& palette);
  const Palette& GetPalette() const { return _palette; }

  // --- circle transition. Both return the seconds the caller waits before the screen behind
  // may change. `pos` is a window point in pixels.
  // Closes the circle on `pos` in `color`: 0.4 for size 0, else 1.0 (a focus of `size` first).
  float TransitionCanvasFadeIn(Color color, Vec2 pos, float size);
  // Opens the circle on `pos` after `delay` seconds: 0.85 for size 0, else 1.0.
  float TransitionCanvasFadeOut(Vec2 pos, float delay, float size);
  // Shrinks the opening to nothing over 0.15 s.
  void TransitionCloseFocusIn();

  // --- alerts. Panels go under this node's parent, the loading overlay under this node.
  // Texts are shown as given (callers localize).
  // No title; message "error_title" and button "default_ok", both localized.
  void ShowAlertDefaultError();
  void ShowAlert(const std::string& message, const std::string& dismissTitle);
  void ShowAlert(const std::string& title, const std::string& message,
                 const std::string& dismissTitle);
  // The button runs `dismissAction` and closes the alert.
  void ShowAlert(const std::string& title, const std::string& message,
                 const std::string& dismissTitle, OverlayAction dismissAction);
  // The left button closes; the right one runs `rightAction`, then closes.
  void ShowAlert(const std::string& title, const std::string& message, const std::string& leftTitle,
                 const std::string& rightTitle, OverlayAction rightAction);
  // Each button runs its own action only.
  void ShowAlert(const std::string& title, const std::string& message, const std::string& leftTitle,
                 const std::string& rightTitle, OverlayAction leftAction,
                 OverlayAction rightAction);
  // The left button runs its action; the right one runs its action, then closes.
  void ShowAlertDismissRight(const std::string& title, const std::string& message,
                             const std::string& leftTitle, const std::string& rightTitle,
                             OverlayAction leftAction, OverlayAction rightAction);

  // --- prompts
  // The left button opens the privacy policy page, the right one accepts it.
  void ShowPrivacyPolicy();
  // The rate prompt, at most once per run, when the player's level counter asks for it.
  void ShowRateMe();
  void ShowCustomRate();
  // True at every start; false once the rate prompt was shown or postponed in this run.
  bool shouldShowRate = true;

  // --- the single-line warning: a second show while one is up does nothing.
  void ShowNotification(const std::string& message);
  void HideNotification();
  // --- the mascot's remark in the colours of `world`: at most one at a time.
  void ShowNotificationLevel(const std::string& message, int world);
  void HideNotificationLevel();
  // --- a new loading overlay (one still up is replaced); HideLoading closes it with `text`.
  void ShowLoading(const std::string& text);
  void HideLoading(const std::string& text);

  // The overlay of each kind now shown (cleared when it goes away).
  WarningCanvas* warningCanvas = nullptr;
  NotificationCanvas* notificationCanvas = nullptr;
  LoadingCanvas* loadingCanvas = nullptr;

  // Where the panels go (this node's parent; this node when it has none).
  Node& PanelParent();

  // The save file cannot be written: one alert in the game's words, once each time writing
  // starts failing (writing again ends the episode).
  void HandleSaveFailing(bool failing);
  bool HasShownSaveNotice() const { return _saveNoticeShown; }
  // What the load found (a save that cannot be read, a folder that cannot be written, a
  // damaged save): one alert saying what happened and where the files are.
  void HandleSaveNotice(const SaveNotice& notice);

  void Start() override;
  void OnDestroy() override;

 private:
  Palette _palette;
  bool _usesPalette = false;
  bool _saveNoticeShown = false;
  Subscription _saveFailing;
  Subscription _warningGone, _remarkGone, _loadingGone;
};

}  // namespace zk
