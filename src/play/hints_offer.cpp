// HintsOffer: the panel's life, the rewarded video's outcome, the hints given.
#include "play/hints_offer.h"

#include <utility>

#include "app/game_controller.h"
#include "localization/localization_manager.h"
#include "play/hints_alert.h"
#include "progress/player_info_controller.h"
#include "services/ads_manager.h"

namespace zk {

HintsOffer::HintsOffer(std::function<void(int hints)> onHintsChanged)
    : _onHintsChanged(std::move(onHintsChanged)) {}

// The video subscriptions and the panel's callbacks all capture this object, and the panel can
// outlive it, so both ties are cut here.
HintsOffer::~HintsOffer() {
  StopListening();
  Detach();
}

void HintsOffer::Open() {
  GameController* gc = GameController::Controller;
  if (!gc) return;
  // A panel that is fading out does not block a new one. Detach then unhooks the old panel before
  // its pointer is replaced.
  if (alert && !alert->IsDestroyed() && !alert->IsHiding()) return;
  Detach();
  Node& parent = gc->Parent() ? *gc->Parent() : *gc;
  alert = HintsAlert::Open(parent, gc->videoHints, [this] { ShowVideo(); });
  // The panel outlives its fade: forget it once it is removed.
  HintsAlert* opened = alert;
  // The comparison with the captured pointer makes sure that a panel clears only its own entry,
  // not that of a newer one.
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
  // Detach sets the member to null, so the pointer is saved first. With the callbacks already
  // gone, hiding the panel reports nothing back here.
  HintsAlert* open = alert;
  Detach();
  if (open && !open->IsDestroyed() && open->ActiveInHierarchy()) open->Hide();
}

void HintsOffer::ShowVideo() {
  AdsManager* ads = AdsManager::Manager;
  if (!ads) {
    if (GameController::Controller) GameController::Controller->ShowAlertDefaultError();
    return;
  }
  // Earlier subscriptions go first, so one result is not handled twice. The new ones are in place
  // before the video is requested, so a result raised during that call is still heard.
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
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (hasReward) {
    if (player && gc) player->AddHints(gc->videoHints);
    // The count is read after the reward is added, so the listener receives the new total and not
    // the gain.
    if (player && _onHintsChanged) _onHintsChanged(player->GetHints());
  } else if (gc) {
    gc->ShowAlert(Localize("ads_message_skipped"), Localize("default_ok"));
  }
}

void HintsOffer::HandleFail() {
  StopListening();
  if (GameController::Controller) GameController::Controller->ShowAlertDefaultError();
}

}  // namespace zk
