// Rewarded-video SDK: the interface the game's ads manager talks to, our simulated SDK (a
// full-window ad break with a countdown and a close button) and a scripted fake for tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace zk {

class Node;

// One rewarded video: load it, then show it once. Its events arrive on the frame loop's thread,
// on a frame after the call or the moment that caused them.
class RewardedAd {
 public:
  explicit RewardedAd(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}
  virtual ~RewardedAd() = default;
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  Event<> OnAdLoaded;
  Event<const std::string&> OnAdFailedToLoad;  // the SDK's error text
  Event<> OnAdOpening;
  Event<const std::string&> OnAdFailedToShow;  // the SDK's error text
  Event<> OnUserEarnedReward;
  Event<> OnAdClosed;

  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  // Shows a loaded video; one that is not loaded (or already shown) fails to show.
  virtual void Show() = 0;

  const std::string& AdUnitId() const { return _adUnitId; }

 private:
  std::string _adUnitId;
};

class RewardedVideoSdk {
 public:
  virtual ~RewardedVideoSdk() = default;
  // Starts the SDK (test mode with a non-empty list of test device ids); `onComplete` runs on
  // a later frame.
  virtual void Initialize(const std::vector<std::string>& testDeviceIds,
                          std::function<void()> onComplete) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

// Our stand-in for an advertising network. A video "loads" after `loadSeconds`; with no fill
// it fails to load instead ("No fill"). Showing it covers the window with an ad break: a dark
// backdrop, an animated demon, "Reward in 5…" counting down, and a close button at the top
// right. The reward is granted only when the countdown reaches its end; closing earlier
// gives none. Needs a scene tree (the current one when it was made) for its frames.
class SimulatedRewardedVideoSdk : public RewardedVideoSdk {
 public:
  struct Settings {
    float loadSeconds = 1.0f;
    float videoSeconds = 5.0f;
    bool noFill = false;
  };
  // The overlay is built under `overlayParent` (the current tree's root when null), which
  // must outlive the SDK or free the overlay with itself.
  explicit SimulatedRewardedVideoSdk(Node* overlayParent = nullptr);
  SimulatedRewardedVideoSdk(Node* overlayParent, Settings settings);
  ~SimulatedRewardedVideoSdk() override;

  void Initialize(const std::vector<std::string>& testDeviceIds,
                  std::function<void()> onComplete) override;
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

  Settings& GetSettings();
  bool IsTestMode() const;
  // The ad break currently on screen, or nullptr.
  Node* Overlay() const;
  // Closes the ad break as its close button does (tests and scripted runs).
  void CloseOverlay();

  // Forces no fill for every simulated SDK made afterwards (the --no-ads-fill flag).
  static void SetNoFillOverride(bool noFill);
  static bool NoFillOverride();

  // Sort order of the ad break's canvas: above the game's overlays and transitions.
  static constexpr int OverlaySortOrder = 5000;

  struct Core;

 private:
  std::shared_ptr<Core> _core;
};

// A fake SDK for tests: nothing happens by itself. The test decides when loading ends and
// what the shown video does; every event is raised at once when the test calls for it.
class ScriptedRewardedVideoSdk : public RewardedVideoSdk {
 public:
  class Ad : public RewardedAd {
   public:
    using RewardedAd::RewardedAd;
    void Load() override { ++loadCalls; }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++showCalls; }

    // --- the test's controls
    void FinishLoad() {
      loaded = true;
      OnAdLoaded.Raise();
    }
    void FailLoad(const std::string& error) { OnAdFailedToLoad.Raise(error); }
    void Open() { OnAdOpening.Raise(); }
    void Reward() { OnUserEarnedReward.Raise(); }
    void Close() {
      loaded = false;
      OnAdClosed.Raise();
    }
    void FailShow(const std::string& error) { OnAdFailedToShow.Raise(error); }

    bool loaded = false;
    int loadCalls = 0;
    int showCalls = 0;
  };

  void Initialize(const std::vector<std::string>& testDeviceIds,
                  std::function<void()> onComplete) override {
    initializedWith = testDeviceIds;
    ++initializeCalls;
    pendingInit = std::move(onComplete);
  }
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override {
    auto ad = std::make_shared<Ad>(adUnitId);
    ads.push_back(ad);
    return ad;
  }
  // Runs the initialisation callback.
  void CompleteInit() {
    if (auto fn = std::move(pendingInit)) fn();
    pendingInit = nullptr;
  }
  // The ad made last (nullptr when none).
  Ad* LastAd() const { return ads.empty() ? nullptr : ads.back().get(); }

  std::vector<std::shared_ptr<Ad>> ads;
  std::vector<std::string> initializedWith;
  int initializeCalls = 0;
  std::function<void()> pendingInit;
};

}  // namespace zk
