// GameController's overlay operations: alerts, prompts, the warning, the mascot's remark and
// the loading overlay, each made from its template and forgotten when it goes away.
#include <utility>

#include "app/game_controller.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "progress/player_info_controller.h"
#include "services/alert_canvas.h"
#include "services/loading_canvas.h"
#include "services/notification_canvas.h"
#include "services/rate_alert_canvas.h"
#include "services/warning_canvas.h"

namespace zk {
namespace {

// The templates: each makes a fresh panel under `parent`.
AlertCanvas* AlertTemplate(Node& parent) {
  return parent.AddChild<AlertCanvas>();
}
RateAlertCanvas* RateAlertTemplate(Node& parent) {
  return parent.AddChild<RateAlertCanvas>();
}
WarningCanvas* WarningTemplate(Node& parent) {
  return parent.AddChild<WarningCanvas>();
}
NotificationCanvas* NotificationTemplate(Node& parent) {
  return parent.AddChild<NotificationCanvas>();
}
LoadingCanvas* LoadingTemplate(Node& parent) {
  return parent.AddChild<LoadingCanvas>();
}

// Panels go beside the controller, on the start-up screen.
Node& OverlayParent(GameController& controller) {
  // A controller without a parent holds the panels itself, so there is always a node to attach
  // them to.
  return controller.Parent() ? *controller.Parent() : controller;
}

void OpenAddress(const std::string& url, const char* what) {
  // An empty address short-circuits the test, so OpenURL is not called for it; both failures end
  // in the same log line.
  if (url.empty() || !Device::Shared().OpenURL(url)) Log(std::string("Could not open the ") + what);
}

}  // namespace

void GameController::ShowAlertDefaultError() {
  AlertTemplate(OverlayParent(*this))
      ->Show(std::nullopt, Localize("error_title"), Localize("default_ok"));
}

void GameController::ShowAlert(const std::string& message, const std::string& dismissTitle) {
  AlertTemplate(OverlayParent(*this))->Show(std::nullopt, message, dismissTitle);
}

void GameController::ShowAlert(const std::string& title, const std::string& message,
                               const std::string& dismissTitle) {
  AlertTemplate(OverlayParent(*this))->Show(title, message, dismissTitle);
}

void GameController::ShowAlert(const std::string& title, const std::string& message,
                               const std::string& dismissTitle, OverlayAction dismissAction) {
  // The panel is made before Show because the button's callback captures its pointer.
  AlertCanvas* alert = AlertTemplate(OverlayParent(*this));
  // The button also closes the alert, as every alert button does.
  alert->Show(title, message, dismissTitle, [alert, action = std::move(dismissAction)] {
    // A press that arrives while the alert is already closing is dropped, so the action does not
    // run a second time.
    if (alert->IsHiding()) return;
    // Calling an empty std::function throws, so a missing action is skipped and the button just
    // closes the alert.
    if (action) action();
    alert->Hide();
  });
}

void GameController::ShowAlert(const std::string& title, const std::string& message,
                               const std::string& leftTitle, const std::string& rightTitle,
                               OverlayAction rightAction) {
  AlertTemplate(OverlayParent(*this))
      ->Show(title, message, leftTitle, rightTitle, std::move(rightAction));
}

void GameController::ShowAlert(const std::string& title, const std::string& message,
                               const std::string& leftTitle, const std::string& rightTitle,
                               OverlayAction leftAction, OverlayAction rightAction) {
  AlertTemplate(OverlayParent(*this))
      ->Show(title, message, leftTitle, rightTitle, std::move(leftAction), std::move(rightAction));
}

void GameController::ShowAlertDismissRight(const std::string& title, const std::string& message,
                                           const std::string& leftTitle,
                                           const std::string& rightTitle, OverlayAction leftAction,
                                           OverlayAction rightAction) {
  AlertTemplate(OverlayParent(*this))
      ->ShowWithDismissRight(title, message, leftTitle, rightTitle, std::move(leftAction),
                             std::move(rightAction));
}

void GameController::ShowPrivacyPolicy() {
  // The link's callback holds its own copy of the address, so it does not depend on this
  // controller when the button is pressed.
  const std::string url = privacyPolicyURL;
  ShowAlertDismissRight(
      Localize("privacypolicy_title"), Localize("privacypolicy_message"),
      Localize("privacypolicy_terms"), Localize("default_accept"),
      [url] { OpenAddress(url, "privacy policy page"); },
      [] {
        // The player controller is looked up at the press, not when the prompt opens, since it may
        // have changed or gone by then.
        if (PlayerInfoController::Controller)
          PlayerInfoController::Controller->AcceptPrivacyPolicy();
      });
}

void GameController::ShowRateMe() {
  PlayerInfoController* player = PlayerInfoController::Controller;
  // The null test comes first because the later tests call into the player. Nothing is used up by
  // an early return, so a later call can still show the prompt.
  if (!player || player->IsRateDone() || !shouldShowRate || !player->ShouldShowRateMe()) return;
  // Cleared before the prompt opens, so whichever button is pressed, this path does not ask again
  // while the controller lives.
  shouldShowRate = false;
  ShowCustomRate();
}

void GameController::ShowCustomRate() {
  const std::string url = storeURL;
  // Three callbacks follow: the first opens the store page and records the rating, the second
  // restarts the count, and the third records the rating without opening anything.
  RateAlertTemplate(OverlayParent(*this))
      ->Show(
          [url] {
            OpenAddress(url, "store page");
            if (PlayerInfoController::Controller) PlayerInfoController::Controller->UserRatedGame();
          },
          [this] {
            // ShowCustomRate can also be called directly, without ShowRateMe having cleared the
            // flag, so it is cleared here too.
            shouldShowRate = false;
            if (PlayerInfoController::Controller)
              PlayerInfoController::Controller->ResetRateCount();
          },
          [] {
            if (PlayerInfoController::Controller) PlayerInfoController::Controller->UserRatedGame();
          });
}

void GameController::ShowNotification(const std::string& message) {
  if (warningCanvas) return;
  warningCanvas = WarningTemplate(OverlayParent(*this));
  WarningCanvas* shown = warningCanvas;
  // Subscribed before Show, so a removal raised at any point from then on is noticed.
  shown->OnRemoved.Subscribe([this, shown] {
    // Controller is static and the destructor clears it, so testing it first keeps a late callback
    // from reading members of a destroyed controller. The pointer comparison matters because
    // HideNotification forgets the panel at once: if a second warning is up when the first one is
    // removed, the second stays remembered.
    if (Controller == this && warningCanvas == shown) warningCanvas = nullptr;
  });
  shown->Show(message);
}

void GameController::HideNotification() {
  if (!warningCanvas) return;
  warningCanvas->Hide();
  // Forgotten without waiting for the removal, so ShowNotification can put up a new warning while
  // this one is still closing.
  warningCanvas = nullptr;
}

void GameController::ShowNotificationLevel(const std::string& message, int world) {
  if (notificationCanvas) return;
  notificationCanvas = NotificationTemplate(OverlayParent(*this));
  NotificationCanvas* shown = notificationCanvas;
  // The remark removes itself after its last word: forget it then, or the next remark would
  // never show.
  shown->OnRemoved.Subscribe([this, shown] {
    // Same two guards as for the warning: the controller must still be the current one, and the
    // remark removed must be the one remembered.
    if (Controller == this && notificationCanvas == shown) notificationCanvas = nullptr;
  });
  // The world check guards the array index: world 6 takes the daily entry of demonColors, while -1
  // (no world) falls back to the overlay title colour.
  const Color color =
      IsWorldWithDaily(world) ? demonColors[static_cast<size_t>(world)] : overlay::TitleColor;
  shown->Show(message, color);
}

void GameController::HideNotificationLevel() {
  if (!notificationCanvas) return;
  notificationCanvas->Hide();
  notificationCanvas = nullptr;
}

void GameController::ShowLoading(const std::string& text) {
  // An overlay still up would stay over the screen for good once forgotten: replace it.
  if (loadingCanvas) loadingCanvas->Destroy();
  // Overwrites the pointer to the replaced overlay, so that overlay's own removal callback no
  // longer matches and cannot clear the new one.
  loadingCanvas = LoadingTemplate(*this);
  LoadingCanvas* shown = loadingCanvas;
  shown->OnRemoved.Subscribe([this, shown] {
    // This overlay is a child of the controller and can go down with it; the static test then
    // stops the callback before it touches the member.
    if (Controller == this && loadingCanvas == shown) loadingCanvas = nullptr;
  });
  shown->Show(text);
}

void GameController::HideLoading(const std::string& text) {
  if (!loadingCanvas) return;
  loadingCanvas->Hide(text);
  // Hide is given the closing text first, then the removal is requested. Clearing the pointer
  // right after means a ShowLoading in the meantime makes a fresh overlay and leaves this one to
  // finish.
  loadingCanvas->Destroy(0.5f);
  loadingCanvas = nullptr;
}

}  // namespace zk
