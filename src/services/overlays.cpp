// The overlays: alerts, prompts, the warning, the mascot's remark and the loading overlay, each
// made from its template and forgotten when it goes away; the circle transition's entries.
#include "services/overlays.h"

#include <cassert>
#include <utility>

#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/services/device.h"
#include "progress/player_info_controller.h"
#include "services/alert_canvas.h"
#include "services/loading_canvas.h"
#include "services/notification_canvas.h"
#include "services/overlay_style.h"
#include "services/rate_alert_canvas.h"
#include "services/transition_screen.h"
#include "services/warning_canvas.h"
#include "text/text_format.h"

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

// An empty address never reaches the device, and a failed open ends in the log alone; `what`
// finishes the logged sentence.
void OpenAddress(const std::string& url, const char* what) {
  if (url.empty() || !Device::Shared().OpenURL(url)) Log(std::string("Could not open the ") + what);
}

}  // namespace

Overlays::Overlays(std::string name) : Node(std::move(name)) {}

// The overlay colours are shared by every panel, so only an instance that handed over a palette
// puts the defaults back.
Overlays::~Overlays() {
  if (_usesPalette) overlay::ForgetPalette();
}

// The copy is kept because ShowNotificationLevel takes its border colours from it; the panels'
// dark colours come from the shared overlay style instead.
void Overlays::SetPalette(const Palette& palette) {
  _palette = palette;
  _usesPalette = true;
  overlay::UsePalette(palette);
}

// Panels become siblings of this node when it has a parent, so they are not tied to its own
// subtree; without a parent they hang under the node itself.
Node& Overlays::PanelParent() {
  return Parent() ? *Parent() : *this;
}

void Overlays::Start() {
  _saveFailing = PlayerInfoController::OnSaveFailing.SubscribeScoped(
      [this](bool failing) { HandleSaveFailing(failing); });
}

// The callbacks behind these subscriptions capture `this`. Panels placed under the parent can
// outlast this node, and their OnRemoved would then call into a destroyed object.
void Overlays::OnDestroy() {
  _saveFailing.Reset();
  _warningGone.Reset();
  _remarkGone.Reset();
  _loadingGone.Reset();
}

// `pos` is in screen coordinates and is converted with the viewport of the moment, so a resized
// window still gets the right centre. Centre and colour are set before the fade starts.
float Overlays::TransitionCanvasFadeIn(Color color, Vec2 pos, float size) {
  assert(transitionScreen);
  const Viewport vp = Host::CurrentViewport();
  transitionScreen->SetCenter(vp.ScreenToCanvas(pos));
  transitionScreen->SetupColor(color);
  return transitionScreen->FadeIn(size);
}

// Takes a screen position like the fade-in, but passes no colour on.
float Overlays::TransitionCanvasFadeOut(Vec2 pos, float delay, float size) {
  assert(transitionScreen);
  const Viewport vp = Host::CurrentViewport();
  transitionScreen->SetCenter(vp.ScreenToCanvas(pos));
  return transitionScreen->FadeOut(delay, size);
}

void Overlays::TransitionCloseFocusIn() {
  assert(transitionScreen);
  transitionScreen->CloseFadeInFocus();
}

// One alert per run of failures: the reports true, true, false, true show two alerts, because only
// a false re-arms the notice.
void Overlays::HandleSaveFailing(bool failing) {
  if (!failing) {
    _saveNoticeShown = false;
    return;
  }
  if (_saveNoticeShown) return;
  _saveNoticeShown = true;
  Log("Progress cannot be saved right now; telling the player");
  ShowAlert(Localize("save_failed_message"), Localize("default_ok"));
}

void Overlays::HandleSaveNotice(const SaveNotice& notice) {
  static constexpr const char* kKeys[] = {"save_cannot_open_message", "save_read_only_message",
                                          "save_backup_used_message", "save_part_used_message",
                                          "save_nothing_used_message"};
  // The kind's numeric value is the index, so the keys must stay in the order of the enum and a
  // new kind needs its own entry.
  const char* key = kKeys[static_cast<int>(notice.kind)];
  const std::string text = Format(Localize(key), notice.path, notice.why);
  Log(std::string("Telling the player about the save (") + key + "): " + text);
  ShowAlert(text, Localize("default_ok"));
}

void Overlays::ShowAlertDefaultError() {
  // No title is passed: the text of "error_title" stands in the message's place.
  AlertTemplate(PanelParent())->Show(std::nullopt, Localize("error_title"), Localize("default_ok"));
}

void Overlays::ShowAlert(const std::string& message, const std::string& dismissTitle) {
  AlertTemplate(PanelParent())->Show(std::nullopt, message, dismissTitle);
}

void Overlays::ShowAlert(const std::string& title, const std::string& message,
                         const std::string& dismissTitle) {
  AlertTemplate(PanelParent())->Show(title, message, dismissTitle);
}

void Overlays::ShowAlert(const std::string& title, const std::string& message,
                         const std::string& dismissTitle, OverlayAction dismissAction) {
  AlertCanvas* alert = AlertTemplate(PanelParent());
  // The button also closes the alert, as every alert button does.
  alert->Show(title, message, dismissTitle, [alert, action = std::move(dismissAction)] {
    // A second tap while the alert is already hiding must not run the action again.
    if (alert->IsHiding()) return;
    // An empty action is allowed; the button then just closes the alert.
    if (action) action();
    alert->Hide();
  });
}

void Overlays::ShowAlert(const std::string& title, const std::string& message,
                         const std::string& leftTitle, const std::string& rightTitle,
                         OverlayAction rightAction) {
  AlertTemplate(PanelParent())->Show(title, message, leftTitle, rightTitle, std::move(rightAction));
}

void Overlays::ShowAlert(const std::string& title, const std::string& message,
                         const std::string& leftTitle, const std::string& rightTitle,
                         OverlayAction leftAction, OverlayAction rightAction) {
  AlertTemplate(PanelParent())
      ->Show(title, message, leftTitle, rightTitle, std::move(leftAction), std::move(rightAction));
}

void Overlays::ShowAlertDismissRight(const std::string& title, const std::string& message,
                                     const std::string& leftTitle, const std::string& rightTitle,
                                     OverlayAction leftAction, OverlayAction rightAction) {
  AlertTemplate(PanelParent())
      ->ShowWithDismissRight(title, message, leftTitle, rightTitle, std::move(leftAction),
                             std::move(rightAction));
}

void Overlays::ShowPrivacyPolicy() {
  // The address is copied so that the button's callback does not depend on this node still
  // existing.
  const std::string url = privacyPolicyURL;
  ShowAlertDismissRight(
      Localize("privacypolicy_title"), Localize("privacypolicy_message"),
      Localize("privacypolicy_terms"), Localize("default_accept"),
      [url] { OpenAddress(url, "privacy policy page"); },
      [] {
        // The controller is looked up at the tap, not when the alert opens, since it may have
        // changed or gone in between.
        if (PlayerInfoController::Controller)
          PlayerInfoController::Controller->AcceptPrivacyPolicy();
      });
}

void Overlays::ShowRateMe() {
  PlayerInfoController* player = PlayerInfoController::Controller;
  // The null check comes first because the later conditions use the player.
  if (!player || player->IsRateDone() || !shouldShowRate || !player->ShouldShowRateMe()) return;
  // Cleared before the prompt opens, so further calls stop at the check above for as long as the
  // flag stays false.
  shouldShowRate = false;
  ShowCustomRate();
}

// Opens the prompt without the conditions of ShowRateMe. The first and third callbacks both record
// the game as rated, but only the first opens the store page; the second restarts the count and
// keeps ShowRateMe quiet.
void Overlays::ShowCustomRate() {
  const std::string url = storeURL;
  RateAlertTemplate(PanelParent())
      ->Show(
          [url] {
            OpenAddress(url, "store page");
            if (PlayerInfoController::Controller) PlayerInfoController::Controller->UserRatedGame();
          },
          [this] {
            shouldShowRate = false;
            if (PlayerInfoController::Controller)
              PlayerInfoController::Controller->ResetRateCount();
          },
          [] {
            if (PlayerInfoController::Controller) PlayerInfoController::Controller->UserRatedGame();
          });
}

void Overlays::ShowNotification(const std::string& message) {
  // A message that arrives while a warning is up is dropped, not queued.
  if (warningCanvas) return;
  warningCanvas = WarningTemplate(PanelParent());
  WarningCanvas* shown = warningCanvas;
  _warningGone = shown->OnRemoved.SubscribeScoped([this, shown] {
    // The comparison keeps the removal of an older panel from clearing the pointer to a newer one.
    if (warningCanvas == shown) warningCanvas = nullptr;
  });
  shown->Show(message);
}

void Overlays::HideNotification() {
  if (!warningCanvas) return;
  warningCanvas->Hide();
  // Forgotten at once, while the hide still plays, so a new warning can be shown without waiting
  // for the removal.
  warningCanvas = nullptr;
}

void Overlays::ShowNotificationLevel(const std::string& message, int world) {
  // A remark on screen blocks new ones until it is removed. Left alone, it hides 2.5 s after its
  // last word and goes 0.5 s later, so a remark asked for 2.7 s after that word is dropped and one
  // at 3.1 s is shown.
  if (notificationCanvas) return;
  notificationCanvas = NotificationTemplate(PanelParent());
  NotificationCanvas* shown = notificationCanvas;
  // The remark removes itself after its last word: forget it then, or the next remark would
  // never show.
  _remarkGone = shown->OnRemoved.SubscribeScoped([this, shown] {
    if (notificationCanvas == shown) notificationCanvas = nullptr;
  });
  // The check comes before the lookup so that `world` indexes the colours only when it is a valid
  // world; other values get the title colour.
  const Color color = IsWorldWithDaily(world)
                          ? _palette.worldColors[static_cast<size_t>(world)].As<Color>()
                          : overlay::TitleColor;
  shown->Show(message, color);
}

void Overlays::HideNotificationLevel() {
  if (!notificationCanvas) return;
  // Harmless if the remark has already begun to hide by itself: its Hide returns early the second
  // time.
  notificationCanvas->Hide();
  notificationCanvas = nullptr;
}

void Overlays::ShowLoading(const std::string& text) {
  // An overlay still up would stay over the screen for good once forgotten: replace it.
  if (loadingCanvas) loadingCanvas->Destroy();
  // Unlike the other panels, this one is a child of this node, so it is destroyed along with it.
  loadingCanvas = LoadingTemplate(*this);
  LoadingCanvas* shown = loadingCanvas;
  _loadingGone = shown->OnRemoved.SubscribeScoped([this, shown] {
    if (loadingCanvas == shown) loadingCanvas = nullptr;
  });
  shown->Show(text);
}

void Overlays::HideLoading(const std::string& text) {
  if (!loadingCanvas) return;
  loadingCanvas->Hide(text);
  // The loading panel's Hide only sets the text and plays the hide states, so the removal is
  // scheduled here, with half a second for them to be seen.
  loadingCanvas->Destroy(0.5f);
  // With the pointer cleared now, a ShowLoading within that half second adds a fresh overlay and
  // leaves the closing one to finish.
  loadingCanvas = nullptr;
}

}  // namespace zk
