// AdsManager: the rewarded video's life from loading to the outcome the caller hears.
#include "services/ads_manager.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/services/remote_config.h"
#include "services/music_manager.h"

namespace zk {

const std::vector<std::string>& AdsManager::TestDeviceIds() {
  static const std::vector<std::string> ids = {"zirka-test-device"};
  return ids;
}

AdsManager::AdsManager(std::string name, std::unique_ptr<RewardedVideoSdk> sdk)
    : Node(std::move(name)), _sdk(std::move(sdk)) {}

AdsManager::~AdsManager() {
  if (Manager == this) Manager = nullptr;
}

void AdsManager::Awake() {
  if (Manager && Manager != this) {
    Destroy();
    return;
  }
  Manager = this;
  if (!_sdk) {
    // The ad break covers everything: it goes on the tree's root, above every screen.
    SimulatedRewardedVideoSdk::Settings settings;
    settings.noFill = RemoteConfig::Shared().GetBool("adsNoFill", false);
    _sdk = std::make_unique<SimulatedRewardedVideoSdk>(nullptr, settings);
  }
}

void AdsManager::Start() {
  if (IsDestroyed() || Manager != this) return;
  isTestAdmob = RemoteConfig::Shared().GetBool("isTestAdmob", false);
  static const std::vector<std::string> none;
  _sdk->Initialize(isTestAdmob ? TestDeviceIds() : none, [this] {
    Log("MobileAds INIT");
    _initialized = true;
    RequestRewardedVideo();
  });
}

void AdsManager::OnDestroy() {
  _ads.clear();
  rewardedAd.reset();
  _sdk.reset();  // its pending callbacks go with it
  if (Manager == this) Manager = nullptr;
}

void AdsManager::RequestRewardedVideo() {
  if (!_sdk) return;
  // The ad being replaced is let go unless it is on screen (its close is still to come).
  if (rewardedAd && rewardedAd.get() != _showing) Forget(rewardedAd.get());
  rewardedAd = _sdk->CreateRewardedAd(RewardedAdUnitId);
  RewardedAd* ad = rewardedAd.get();
  Subscribed s{rewardedAd, {}};
  s.subscriptions.push_back(ad->OnAdOpening.SubscribeScoped([this] { HandleOpening(); }));
  s.subscriptions.push_back(
      ad->OnAdFailedToShow.SubscribeScoped([this, ad](const std::string& error) {
        if (_showing == ad) _showing = nullptr;
        HandleFailedToShow(error);
      }));
  s.subscriptions.push_back(
      ad->OnUserEarnedReward.SubscribeScoped([this] { HandleEarnedReward(); }));
  s.subscriptions.push_back(ad->OnAdClosed.SubscribeScoped([this, ad] { HandleClosed(ad); }));
  s.subscriptions.push_back(ad->OnAdFailedToLoad.SubscribeScoped(
      [this](const std::string& error) { HandleFailedToLoad(error); }));
  _ads.push_back(std::move(s));
  ad->Load();
}

void AdsManager::ShowRewardedVideo() {
  Log("Show RewardedVideo");
  if (rewardedAd && rewardedAd->IsLoaded()) {
    _showing = rewardedAd.get();
    rewardedAd->Show();
  } else {
    Log("RewardedVideo Failed to Load");
    OnVideoRewardedFail.Raise();
  }
  RequestRewardedVideo();
}

void AdsManager::HandleOpening() {
  Log("RewardedVideo Open");
  if (MusicManager::Manager) MusicManager::Manager->Pause();
  _musicPaused = true;
}

void AdsManager::HandleFailedToShow(const std::string& error) {
  Log("RewardedVideo Fail to Show");
  LogDebug("RewardedVideo show error: " + error);
  // The caller is waiting for an outcome: without one its listeners would stay subscribed
  // and answer a later, unrelated video.
  OnVideoRewardedFail.Raise();
}

void AdsManager::HandleEarnedReward() {
  Log("RewardedVideo Rewarded");
  hasReward = true;
}

void AdsManager::HandleClosed(const RewardedAd* ad) {
  Log("RewardedVideo Closed");
  if (_musicPaused) {
    _musicPaused = false;
    if (MusicManager::Manager) MusicManager::Manager->Resume();
  }
  StartRoutine(FinishAfterClose());
  // The closed ad keeps its listeners for the 0.1 s: its reward may still come.
  if (_showing == ad) _showing = nullptr;
}

void AdsManager::HandleFailedToLoad(const std::string& error) {
  Log("RewardedVideo Failed to Load: " + error);
}

Routine AdsManager::FinishAfterClose() {
  co_await WaitForSeconds(FinishDelay);
  const bool rewarded = hasReward;
  hasReward = false;
  // Closed ads other than the current one are done now.
  std::vector<const RewardedAd*> done;
  for (const auto& s : _ads)
    if (s.ad != rewardedAd && s.ad.get() != _showing) done.push_back(s.ad.get());
  for (const RewardedAd* ad : done) Forget(ad);
  OnVideoRewardedFinish.Raise(rewarded);
  RequestRewardedVideo();
}

void AdsManager::Forget(const RewardedAd* ad) {
  auto it = std::find_if(_ads.begin(), _ads.end(),
                         [ad](const Subscribed& s) { return s.ad.get() == ad; });
  if (it == _ads.end()) return;
  it->subscriptions.clear();
  _retired.push_back(std::move(it->ad));
  _ads.erase(it);
}

void AdsManager::Update(float) {
  _retired.clear();
}

}  // namespace zk
