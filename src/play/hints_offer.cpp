// HintsOffer: the panel's life, the rewarded video's outcome, the hints given.
#include "play/hints_offer.h"

#include <utility>

#include "localization/localization_manager.h"
#include "play/hints_alert.h"
#include "progress/player_info_controller.h"
#include "services/ads_manager.h"
#include "services/overlays.h"
#include "services/screen_services.h"

namespace zk {

HintsOffer::HintsOffer(std::function<void(int hints)> onHintsChanged)
    : _onHintsChanged(std::move(onHintsChanged)) {}

HintsOffer::~HintsOffer() {
  StopListening();
  Detach();
}

void HintsOffer::Open() {
  if (alert && !alert->IsDestroyed() && !alert->IsHiding()) return;
  Detach();
  const ScreenServices& s = Services();
  alert =
      HintsAlert::Open(s.GetOverlays().PanelParent(), s.values.videoHints, [this] { ShowVideo(); });
  // The panel outlives its fade: forget it once it is removed.
  HintsAlert* opened = alert;
  opened->onRemoved = [this, opened] {
    if (alert == opened) alert = nullptr;
  };
}

void HintsOffer::Detach() {
  if (!alert) return;
  alert->onRemoved = nullptr;
  alert->onOffer = nullptr;
  alert = nullptr;
}

void HintsOffer::Close() {
  HintsAlert* open = alert;
  Detach();
  if (open && !open->IsDestroyed() && open->ActiveInHierarchy()) open->Hide();
}

void HintsOffer::ShowVideo() {
  AdsManager* ads = AdsManager::Manager;
  if (!ads) {
    Services().GetOverlays().ShowAlertDefaultError();
    return;
  }
  StopListening();
  _listening = true;
  _fail = ads->OnVideoRewardedFail.SubscribeScoped([this] { HandleFail(); });
  _finish =
      ads->OnVideoRewardedFinish.SubscribeScoped([this](bool reward) { HandleFinish(reward); });
  ads->ShowRewardedVideo();
}

void HintsOffer::StopListening() {
  if (!_listening) return;
  _listening = false;
  _fail.Reset();
  _finish.Reset();
}

void HintsOffer::HandleFinish(bool hasReward) {
  StopListening();
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (hasReward) {
    if (player) player->AddHints(Services().values.videoHints);
    if (player && _onHintsChanged) _onHintsChanged(player->GetHints());
  } else {
    Services().GetOverlays().ShowAlert(Localize("ads_message_skipped"), Localize("default_ok"));
  }
}

void HintsOffer::HandleFail() {
  StopListening();
  Services().GetOverlays().ShowAlertDefaultError();
}

}  // namespace zk
