// AdsManager: keeps one rewarded video loaded, shows it on request, quiets the music around
// it and tells the asking screen how it ended.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/services/rewarded_video.h"

namespace zk {

// Lives on the start-up screen for the whole run. A caller of ShowRewardedVideo() subscribes
// to both events before the call and drops both when either arrives: exactly one of them
// answers every call.
class AdsManager : public Node {
 public:
  // The first manager created; a later one removes itself when it wakes.
  static inline AdsManager* Manager = nullptr;

  // Deployment settings of the rewarded ad unit and the test devices.
  static constexpr const char* RewardedAdUnitId = "zirka-rewarded-hints";
  static const std::vector<std::string>& TestDeviceIds();
  // Seconds between a video's close and its outcome (the reward may come after the close).
  static constexpr float FinishDelay = 0.1f;

  // With no SDK given the simulated one is used; its no-fill switch comes from the remote
  // setting "adsNoFill" (default false) or SimulatedRewardedVideoSdk::SetNoFillOverride.
  explicit AdsManager(std::string name = "AdsManager", std::unique_ptr<RewardedVideoSdk> sdk = {});
  ~AdsManager() override;

  // The current rewarded video (the one being loaded or ready).
  std::shared_ptr<RewardedAd> rewardedAd;
  // The running video has granted its reward.
  bool hasReward = false;
  // Remote setting "isTestAdmob" (default false): the SDK runs in test mode.
  bool isTestAdmob = false;

  // Raised 0.1 s after a video closed: true when the reward was granted.
  Event<bool> OnVideoRewardedFinish;
  // Raised at once when a video was asked for but none was loaded, and when a video failed
  // to show.
  Event<> OnVideoRewardedFail;

  // Shows the loaded video, or answers OnVideoRewardedFail; then loads a fresh one.
  void ShowRewardedVideo();
  // The SDK finished starting (also reached when a test drives the SDK itself).
  bool IsInitialized() const { return _initialized; }
  RewardedVideoSdk& Sdk() { return *_sdk; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update(float dt) override;

 private:
  void RequestRewardedVideo();
  void HandleOpening();
  void HandleFailedToShow(const std::string& error);
  void HandleEarnedReward();
  void HandleClosed(const RewardedAd* ad);
  void HandleFailedToLoad(const std::string& error);
  Routine FinishAfterClose();
  // Drops the event subscriptions of an ad the manager no longer needs.
  void Forget(const RewardedAd* ad);

  struct Subscribed {
    std::shared_ptr<RewardedAd> ad;
    std::vector<Subscription> subscriptions;  // end before the ad goes
  };
  std::unique_ptr<RewardedVideoSdk> _sdk;
  std::vector<Subscribed> _ads;  // the current ad and any shown one that has not closed yet
  // Ads let go of, kept until the next frame: one may be raising the event that let it go.
  std::vector<std::shared_ptr<RewardedAd>> _retired;
  const RewardedAd* _showing = nullptr;
  bool _initialized = false;
  bool _musicPaused = false;
};

}  // namespace zk
