// AdsManager over the scripted SDK (outcomes, timing, music) and over the simulated one.
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "platform/core/log.h"
#include "platform/services/remote_config.h"
#include "platform/ui/button.h"
#include "services/music_manager.h"

namespace zk {
namespace {

// Checks how AdsManager turns the events of a rewarded video into one answer per request. The
// scripted SDK changes state only when a test tells it to, which allows exact orders such as a
// reward after the close; the simulated SDK further down runs on frame time. A video is loaded,
// shown and opened, then closed with or without a reward, and shortly afterwards the answer
// arrives. Both fixtures record answers in order as "true", "false" or "fail". The manager
// instance and the remote config are shared between tests, so they have to be reset.
class AdsTest : public OverlayTest {
 protected:
  AdsTest() {
    // Test mode is read from this shared config, so a value left behind would change how the SDK
    // is started.
    RemoteConfig::Shared().Clear();
    auto fake = std::make_unique<ScriptedRewardedVideoSdk>();
    // The pointer is taken before the move: the manager owns the SDK from then on and the test
    // merely borrows it.
    sdk = fake.get();
    ads = screen->AddChild<AdsManager>("AdsManager", std::move(fake));
    ads->OnVideoRewardedFinish.Subscribe(
        [this](bool r) { outcomes.push_back(r ? "true" : "false"); });
    ads->OnVideoRewardedFail.Subscribe([this] { outcomes.push_back("fail"); });
    // The manager needs a frame to start and initialise the SDK before the initialisation can be
    // reported complete, which in turn begins the first load.
    Frames(1);
    sdk->CompleteInit();
  }
  ~AdsTest() override { RemoteConfig::Shared().Clear(); }

  // Loads the current ad and shows it; returns the ad that is on screen.
  ScriptedRewardedVideoSdk::Ad* ShowLoaded() {
    // The load must finish before the request, as a request without a loaded video fails at once.
    // Showing does not open the ad by itself; the script has to do that.
    ScriptedRewardedVideoSdk::Ad* ad = sdk->LastAd();
    ad->FinishLoad();
    ads->ShowRewardedVideo();
    EXPECT_EQ(ad->showCalls, 1);
    ad->Open();
    return ad;
  }

  // Members are built before the constructor's body runs, so the start-up messages are captured as
  // well.
  LogCapture log;
  ScriptedRewardedVideoSdk* sdk = nullptr;
  AdsManager* ads = nullptr;
  std::vector<std::string> outcomes;
};

TEST_F(AdsTest, StartsTheSdkAndKeepsAVideoLoading) {
  EXPECT_EQ(AdsManager::Manager, ads);
  EXPECT_EQ(sdk->initializeCalls, 1);
  EXPECT_TRUE(sdk->initializedWith.empty()) << "not in test mode by default";
  EXPECT_TRUE(log.Contains("MobileAds INIT"));
  ASSERT_NE(sdk->LastAd(), nullptr);
  EXPECT_EQ(sdk->LastAd()->loadCalls, 1);
  EXPECT_EQ(sdk->LastAd()->AdUnitId(), AdsManager::RewardedAdUnitId);
}

TEST_F(AdsTest, RewardArrivingWithinATenthAfterTheCloseStillCounts) {
  ScriptedRewardedVideoSdk::Ad* ad = ShowLoaded();
  ad->Close();
  // At 60 frames a second 0.1 s is 6 frames: after 3 + 2 nothing may be reported, and the sixth
  // brings the answer.
  Frames(3);
  ad->Reward();
  Frames(2);
  EXPECT_TRUE(outcomes.empty()) << "the outcome waits 0.1 s after the close";
  Frames(1);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"true"}));
  // The flag is cleared once reported, or the next video would inherit the reward.
  EXPECT_FALSE(ads->hasReward);
  Frames(30);
  // Half a second later there is still one answer, so the late reward did not cause a second.
  EXPECT_EQ(outcomes.size(), 1u);
  for (const char* line : {"Show RewardedVideo", "RewardedVideo Open", "RewardedVideo Closed",
                           "RewardedVideo Rewarded"})
    EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(AdsTest, ClosedWithoutTheRewardGivesFalseAndTheNextVideoStartsAfresh) {
  ScriptedRewardedVideoSdk::Ad* ad = ShowLoaded();
  ad->Close();
  Frames(6);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"false"}));
  // A later video's reward is its own.
  ScriptedRewardedVideoSdk::Ad* next = ShowLoaded();
  EXPECT_NE(next, ad);
  // Here the reward comes before the close, the opposite order to the test above.
  next->Reward();
  next->Close();
  Frames(6);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"false", "true"}));
}

TEST_F(AdsTest, EveryRequestWithNoVideoLoadedFailsAtOnceAndAsksForAFreshOne) {
  const size_t made = sdk->ads.size();
  ads->ShowRewardedVideo();
  ads->ShowRewardedVideo();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"fail", "fail"}));
  EXPECT_EQ(log.Count("RewardedVideo Failed to Load"), 2);
  // Each failed request makes its own new ad, even with the previous one still unloaded.
  EXPECT_EQ(sdk->ads.size(), made + 2);
  EXPECT_EQ(sdk->LastAd()->loadCalls, 1);
}

TEST_F(AdsTest, AVideoThatFailsToShowAnswersWithAFailure) {
  ScriptedRewardedVideoSdk::Ad* ad = sdk->LastAd();
  ad->FinishLoad();
  ads->ShowRewardedVideo();
  // The ad had loaded but is refused before opening, so no close will follow and the failure
  // itself has to be the answer.
  ad->FailShow("busy");
  EXPECT_TRUE(log.Contains("RewardedVideo Fail to Show"));
  EXPECT_EQ(outcomes, (std::vector<std::string>{"fail"}));
}

TEST_F(AdsTest, LoadErrorsAreLoggedWithTheSdksText) {
  sdk->LastAd()->FailLoad("No fill");
  EXPECT_TRUE(log.Contains("No fill"));
  // Nobody had asked for a video yet, so a failed load on its own gives no answer.
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(AdsTest, MusicFadesOutWhileAVideoShowsAndBackAfterIt) {
  auto* music = screen->AddChild<MusicManager>();
  // A short stand-in: the real song is rendered on a worker and starts some frames later.
  music->mainMusic = MakeClip("Main", std::vector<float>(4 * AudioClip::kSampleRate, 0.1f));
  Frames(1);
  music->PlaySongType(MusicManager::SongType::Main);
  Frames(40);
  ASSERT_FLOAT_EQ(music->Volume(), 1.f);
  ScriptedRewardedVideoSdk::Ad* ad = ShowLoaded();
  // 31 frames is just over half a second, by which time the fade must be complete.
  Frames(31);
  EXPECT_FLOAT_EQ(music->Volume(), 0.f);
  ad->Close();
  Frames(31);
  EXPECT_FLOAT_EQ(music->Volume(), 1.f);
}

TEST_F(AdsTest, TestModeGivesTheSdkTheTestDevices) {
  // Set before the second manager starts, because the SDK receives the device list when it is
  // initialised.
  RemoteConfig::Shared().SetValue("isTestAdmob", true);
  auto fake = std::make_unique<ScriptedRewardedVideoSdk>();
  ScriptedRewardedVideoSdk* second = fake.get();
  AdsManager::Manager = nullptr;  // a fresh run
  auto* other = screen->AddChild<AdsManager>("Other", std::move(fake));
  Frames(1);
  EXPECT_TRUE(other->isTestAdmob);
  EXPECT_EQ(second->initializedWith, AdsManager::TestDeviceIds());
}

// The simulated SDK end to end: load delay, the ad break, reward only at the end.
class SimulatedAdsTest : public OverlayTest {
 protected:
  // A separate step and not the constructor, because each test chooses `noFill` and the SDK takes
  // its settings when it is built.
  void Boot(bool noFill) {
    SimulatedRewardedVideoSdk::Settings settings;
    settings.noFill = noFill;
    auto owned = std::make_unique<SimulatedRewardedVideoSdk>(nullptr, settings);
    sim = owned.get();
    AdsManager::Manager = nullptr;
    ads = screen->AddChild<AdsManager>("AdsManager", std::move(owned));
    ads->OnVideoRewardedFinish.Subscribe(
        [this](bool r) { outcomes.push_back(r ? "true" : "false"); });
    ads->OnVideoRewardedFail.Subscribe([this] { outcomes.push_back("fail"); });
    // 75 frames are 1.25 s, which leaves 15 frames beyond the load for starting up.
    Frames(75);  // start, initialise, load (1 s)
  }
  ~SimulatedAdsTest() override {
    // Clears the shared pointer only if it still refers to this test's manager.
    if (AdsManager::Manager == ads) AdsManager::Manager = nullptr;
  }
  LogCapture log;
  SimulatedRewardedVideoSdk* sim = nullptr;
  AdsManager* ads = nullptr;
  std::vector<std::string> outcomes;
};

TEST_F(SimulatedAdsTest, WatchedToTheEndGrantsTheRewardClosedEarlyDoesNot) {
  Boot(false);
  ASSERT_TRUE(ads->rewardedAd->IsLoaded());
  ads->ShowRewardedVideo();
  EXPECT_NE(sim->Overlay(), nullptr) << "the ad break covers the window";
  Frames(2);
  EXPECT_TRUE(log.Contains("RewardedVideo Open"));
  // Five seconds of video plus two frames to spare.
  Frames(60 * 5 + 2);
  // The reward is earned while the ad is still open; the answer waits for the close.
  EXPECT_TRUE(ads->hasReward);
  Shot("ad_break_rewarded");
  sim->CloseOverlay();
  Frames(10);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"true"}));
  EXPECT_EQ(sim->Overlay(), nullptr);

  Frames(75);  // a fresh video loads
  ASSERT_TRUE(ads->rewardedAd->IsLoaded());
  ads->ShowRewardedVideo();
  // 1.5 s in, well short of the 5 s that earn the reward.
  Frames(90);
  Shot("ad_break_countdown");
  // The close button at the top right ends it without the reward.
  auto* close = dynamic_cast<Button*>(sim->Overlay()->Find("CloseButton"));
  ASSERT_NE(close, nullptr);
  // Goes through the real button, where the first half closed the overlay by a direct call.
  Tap(*close);
  Frames(10);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"true", "false"}));
}

TEST_F(SimulatedAdsTest, NoFillMakesEveryRequestFail) {
  Boot(true);
  EXPECT_TRUE(log.Contains("No fill"));
  ads->ShowRewardedVideo();
  // Gives the replacement asked for by the first request time to fail as well.
  Frames(75);
  ads->ShowRewardedVideo();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"fail", "fail"}));
  EXPECT_EQ(sim->Overlay(), nullptr);
}

}  // namespace
}  // namespace zk
