// The simulated rewarded-video SDK: delayed loading, no-fill, and the ad-break overlay.
#include "platform/services/rewarded_video.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/input/back_key.h"
#include "platform/scene/scene_tree.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"

namespace zk {
namespace {

// Simulates a rewarded-video network on top of the scene tree's frames. The SDK object owns a
// shared Core, while ads and the ad-break overlay hold it weakly, so they can outlive the SDK. An
// ad's Load starts a timer in the Core, and its Show builds the overlay, which counts down, earns
// the reward and reports the close. Load results are raised as the timers end; the other events go
// through the Core's queue and reach listeners on a later frame. Both depend on OnFrame, which
// runs only if a scene tree was current when the SDK was made.
bool g_noFillOverride = false;

constexpr Color kBackdropTop = Color::FromHex(0x1A0B2E);
constexpr Color kBackdropBottom = Color::FromHex(0x05020C);
constexpr Color kDemon = Color::FromHex(0xE0344A);
constexpr Color kDemonDark = Color::FromHex(0x8E1530);
constexpr Color kHorn = Color::FromHex(0xFFE7B0);
constexpr Color kGold = Color::FromHex(0xFFCC4D);
constexpr Color kInk = Color::FromHex(0x14081F);
constexpr Color kChip = Color::FromHex(0x2A1A40);

// The demon of the ad break: a round red imp with horns, fangs and big eyes.
std::shared_ptr<Picture> DemonPicture() {
  auto p = std::make_shared<Picture>();
  p->AddEllipse({0, -250}, {360, 60}, Color(0, 0, 0, 0.35f));  // shadow on the floor
  // The horns are added before the head so that the head covers their bases.
  p->AddPolygon({{-150, 120}, {-215, 300}, {-75, 170}}, kHorn);
  p->AddPolygon({{150, 120}, {215, 300}, {75, 170}}, kHorn);
  p->AddDisc({0, 0}, 400, kDemonDark);
  // Smaller than the dark disc and 12 units higher, so the dark one shows as a rim that is thicker
  // at the bottom.
  p->AddDisc({0, 12}, 372, kDemon);
  p->AddEllipse({-70, 110}, {110, 60}, Color(1, 1, 1, 0.18f), -20);  // shine
  p->AddEllipse({-78, 35}, {118, 130}, Color::White());
  p->AddEllipse({78, 35}, {118, 130}, Color::White());
  p->AddDisc({-66, 26}, 54, kInk);
  p->AddDisc({66, 26}, 54, kInk);
  p->AddDisc({-58, 40}, 18, Color::White());
  p->AddDisc({74, 40}, 18, Color::White());
  p->AddLine({-130, 120}, {-30, 88}, 20, kDemonDark);  // angry brows
  p->AddLine({130, 120}, {30, 88}, 20, kDemonDark);
  p->AddArc({0, -40}, 220, 18, 200, 140, kInk);  // grin
  p->AddPolygon({{-52, -110}, {-30, -110}, {-41, -140}}, Color::White());
  p->AddPolygon({{30, -110}, {52, -110}, {41, -140}}, Color::White());
  return p;
}

std::shared_ptr<Picture> CloseIconPicture() {
  auto p = std::make_shared<Picture>();
  p->AddDisc({0, 0}, 96, Color(0, 0, 0, 0.55f));
  p->AddRing({0, 0}, 96, 5, Color(1, 1, 1, 0.8f));
  p->AddLine({-18, -18}, {18, 18}, 8, Color::White());
  p->AddLine({-18, 18}, {18, -18}, 8, Color::White());
  return p;
}

}  // namespace

class SimulatedRewardedAd;
class AdBreakOverlay;

// State shared by the SDK, its ads and the overlay. The SDK holds the lasting strong reference;
// the others lock a weak one for each call and do nothing once it is gone.
struct SimulatedRewardedVideoSdk::Core : std::enable_shared_from_this<Core> {
  Settings settings;
  bool testMode = false;
  Node* overlayParent = nullptr;
  AdBreakOverlay* overlay = nullptr;
  SceneTree* tree = nullptr;
  EventToken frameToken = 0;

  struct Pending {
    // The frame in which the callback was posted; it runs only when the frame count has moved past
    // this.
    uint64_t frame;
    std::function<void()> fn;
  };
  std::vector<Pending> queue;
  struct LoadTimer {
    // Weak, so a load in progress does not keep its ad alive; the timer of a dropped ad is removed
    // without an event.
    std::weak_ptr<SimulatedRewardedAd> ad;
    float remaining;
  };
  std::vector<LoadTimer> loads;

  uint64_t Frame() const { return tree ? tree->FrameCount() : 0; }
  // Runs `fn` at the start of a later frame.
  void Post(std::function<void()> fn) { queue.push_back({Frame(), std::move(fn)}); }
  void OnFrame();
  void StartLoad(const std::shared_ptr<SimulatedRewardedAd>& ad);
  void Show(const std::shared_ptr<SimulatedRewardedAd>& ad);
  void CloseOverlay();
};

// Moves from Idle through Loading and Loaded to Shown; a no-fill result leads back to Idle. Load
// and Show call shared_from_this, so an ad must be owned by a shared_ptr, as CreateRewardedAd
// makes it.
class SimulatedRewardedAd : public RewardedAd,
                            public std::enable_shared_from_this<SimulatedRewardedAd> {
 public:
  enum class State { Idle, Loading, Loaded, Shown };
  SimulatedRewardedAd(std::string unit, std::weak_ptr<SimulatedRewardedVideoSdk::Core> core)
      : RewardedAd(std::move(unit)), _core(std::move(core)) {}

  void Load() override {
    auto core = _core.lock();
    // A second Load while loading or loaded is ignored, so one ad never has two timers. A shown ad
    // passes this test and can be loaded again.
    if (!core || state == State::Loading || state == State::Loaded) return;
    state = State::Loading;
    core->StartLoad(shared_from_this());
  }
  bool IsLoaded() const override { return state == State::Loaded; }
  void Show() override {
    if (auto core = _core.lock()) core->Show(shared_from_this());
  }

  State state = State::Idle;

 private:
  std::weak_ptr<SimulatedRewardedVideoSdk::Core> _core;
};

// The ad break: full-window, modal, counting down to the reward.
class AdBreakOverlay : public Canvas {
 public:
  AdBreakOverlay(std::shared_ptr<SimulatedRewardedAd> ad,
                 std::weak_ptr<SimulatedRewardedVideoSdk::Core> core, float seconds, bool testMode)
      : Canvas("RewardedVideoOverlay", SimulatedRewardedVideoSdk::OverlaySortOrder),
        _ad(std::move(ad)),
        _core(std::move(core)),
        _seconds(seconds),
        _remaining(seconds),
        _testMode(testMode) {}

  void Awake() override {
    // Escape closes the ad break as its close button does.
    _backKey = BackKeyTakers::Add([this] {
      if (_closed) return false;
      RequestClose();
      return true;
    });
    const Viewport vp = Host::CurrentViewport();
    const float w = vp.CanvasWidth(), h = vp.CanvasHeight();

    // The backdrop takes every touch that misses the close button.
    auto* blocker = AddChild<Button>("Blocker", Vec2{w + 40, h + 40});
    blocker->pressedScale = 1;
    ShapeDesc bg = ShapeDesc::RoundedRect({w + 40, h + 40}, 0);
    bg.gradient = true;
    bg.colorBottom = kBackdropBottom;
    AddChild<Shape>("Backdrop", bg, kBackdropTop);

    // Rays of light turning slowly behind the demon.
    Node* rays = AddChild<Node>("Rays");
    rays->localPosition = {0, 120, 0};
    auto rayPic = std::make_shared<Picture>();
    for (int i = 0; i < 12; ++i) {
      // Twelve rays stand 30 degrees apart and are 12 degrees wide: for i = 1 the edges lie at 24
      // and 36 degrees, leaving gaps of 18.
      float a0 = (i * 30.f - 6.f) * 3.14159265f / 180.f,
            a1 = (i * 30.f + 6.f) * 3.14159265f / 180.f;
      rayPic->AddPolygon({{0, 0},
                          {std::cos(a0) * 900, std::sin(a0) * 900},
                          {std::cos(a1) * 900, std::sin(a1) * 900}},
                         Color(1, 0.55f, 0.35f, 0.07f));
    }
    rays->AddChild<Sprite>("RaysArt", rayPic);
    // Linear easing keeps the turning speed even, with no slowdown where one full turn meets the
    // next.
    tween::RotateTo(rays, -360, 30)->SetEase(Ease::Linear).SetLoops(-1);
    auto* glow = rays->AddChild<Shape>("Glow", ShapeDesc::Circle(620), kDemon.WithAlpha(0.16f));
    (void)glow;

    // The demon bounces and squashes like a game trailer.
    Node* demon = AddChild<Node>("Demon");
    demon->localPosition = {0, 80, 0};
    demon->AddChild<Sprite>("DemonArt", DemonPicture());
    tween::MoveYTo(demon, 150, 0.45f)->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    tween::ScaleTo(demon, Vec3{1.06f, 0.94f, 1}, 0.45f)
        ->SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);

    auto* title = AddChild<Label>("Title", "IMP SMASH", 110);
    title->bold = true;
    title->color = kGold;
    title->localPosition = {0, h * 0.5f - 330, 0};
    auto* tagline = AddChild<Label>("Tagline", "Tap the imps before they reach the castle!", 44);
    tagline->color = Color(1, 1, 1, 0.85f);
    tagline->maxWidth = 860;
    tagline->localPosition = {0, h * 0.5f - 440, 0};

    // Sponsored chip at the top left.
    Node* chip = AddChild<Node>("Sponsored");
    chip->localPosition = {-w * 0.5f + 170, h * 0.5f - 110, 0};
    chip->AddChild<Shape>("ChipBg", ShapeDesc::RoundedRect({240, 64}, 32), kChip);
    auto* chipText = chip->AddChild<Label>("ChipText", _testMode ? "Test Ad" : "Sponsored", 32);
    chipText->color = Color(1, 1, 1, 0.75f);

    // Countdown and its progress bar near the bottom.
    const float barY = -h * 0.5f + 300;
    countdownLabel = AddChild<Label>("Countdown", CountdownText(), 58);
    countdownLabel->bold = true;
    countdownLabel->localPosition = {0, barY + 90, 0};
    AddChild<Shape>("BarTrack", ShapeDesc::RoundedRect({760, 22}, 11), Color(1, 1, 1, 0.15f))
        ->localPosition = {0, barY, 0};
    _bar = AddChild<Shape>("BarFill", ShapeDesc::RoundedRect({0, 22}, 11), kGold);
    // The fill starts with zero width at the left end of the 760-wide track, which is centred on
    // 0; Update widens it from there.
    _bar->localPosition = {-380, barY, 0};

    auto* cta = AddChild<Node>("PlayNow");
    cta->localPosition = {0, barY - 130, 0};
    cta->AddChild<Shape>("CtaBg", ShapeDesc::RoundedRect({520, 110}, 55), kGold);
    auto* ctaText = cta->AddChild<Label>("CtaText", "PLAY FREE", 50);
    ctaText->bold = true;
    ctaText->color = kInk;
    tween::ScaleTo(cta, 1.05f, 0.6f)->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

    closeButton = AddChild<Button>("CloseButton", Vec2{120, 120});
    closeButton->SetCircle(64);
    closeButton->localPosition = {w * 0.5f - 100, h * 0.5f - 110, 0};
    closeButton->AddChild<Sprite>("CloseArt", CloseIconPicture());
    closeButton->OnClick.Subscribe([this] { RequestClose(); });
    AddChild<FocusGroup>()->SetPreferred(closeButton);  // keys reach the close button
  }

  void Update(float dt) override {
    if (_closed || _rewarded) return;
    _remaining = std::max(0.f, _remaining - dt);
    countdownLabel->text = CountdownText();
    // A video of zero length counts as complete at once, which also avoids dividing by zero.
    float progress = _seconds > 0 ? 1 - _remaining / _seconds : 1;
    _bar->desc.size.x = 760 * progress;
    // The shape is centred on its position, so it moves right by half its width to keep the left
    // end at -380. With 2 of 5 seconds left, progress is 0.6: the width is 456 and the centre
    // -152.
    _bar->localPosition.x = -380 + 380 * progress;
    if (_remaining <= 0) {
      // Set once and tested at the top of Update, so the reward is posted a single time and the
      // label keeps its final text.
      _rewarded = true;
      countdownLabel->text = "Reward earned!";
      countdownLabel->color = kGold;
      if (auto core = _core.lock()) {
        std::weak_ptr<SimulatedRewardedAd> ad = _ad;
        core->Post([ad] {
          if (auto a = ad.lock()) a->OnUserEarnedReward.Raise();
        });
      }
    }
  }

  // Ends the ad break early or after the reward. Setting _closed first makes repeated calls
  // harmless and tells OnDestroy that the close event is already posted. A reward earned before
  // this call sits ahead of the close in the queue, so listeners hear the reward first.
  void RequestClose() {
    if (_closed) return;
    _closed = true;
    PostClosed();
    Destroy();
  }

  void OnDestroy() override {
    _backKey.Reset();
    // Until this runs the Core still counts the ad break as showing, and another ad's Show fails.
    // The comparison keeps this overlay from clearing a pointer to a different one.
    if (auto core = _core.lock(); core && core->overlay == this) core->overlay = nullptr;
    // Taken down from outside (its parent went away): the ad still ends for its listeners.
    if (!_closed) {
      _closed = true;
      PostClosed();
    }
  }

  Label* countdownLabel = nullptr;
  Button* closeButton = nullptr;

 private:
  Subscription _backKey;
  std::string CountdownText() const {
    // Rounds up so that a started second still counts: 4.3 left shows 5. The small offset absorbs
    // float error, so 4.00005 shows 4 rather than 5. The clamp to 0 below covers a negative video
    // length before the first Update.
    int s = static_cast<int>(std::ceil(_remaining - 1e-4f));
    return "Reward in " + std::to_string(std::max(s, 0)) + "\u2026";
  }
  void PostClosed() {
    auto core = _core.lock();
    if (!core) return;
    // The core keeps the ad alive until its listeners heard the close.
    std::shared_ptr<SimulatedRewardedAd> ad = _ad;
    // Captures the ad strongly, unlike the reward callback, because the overlay may be gone and
    // have released its own reference by the time this runs.
    core->Post([ad] { ad->OnAdClosed.Raise(); });
  }

  std::shared_ptr<SimulatedRewardedAd> _ad;
  std::weak_ptr<SimulatedRewardedVideoSdk::Core> _core;
  Shape* _bar = nullptr;
  float _seconds;
  float _remaining;
  bool _testMode;
  bool _closed = false;
  bool _rewarded = false;
};

// Runs at the start of each frame: first the callbacks posted in earlier frames, in posting order,
// then the load timers and their results.
void SimulatedRewardedVideoSdk::Core::OnFrame() {
  const float dt = tree ? tree->DeltaTime() : 0;
  const uint64_t now = Frame();
  // Callbacks posted in an earlier frame; those they post wait for the next one.
  std::vector<Pending> due;
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->frame < now) {
      // Due entries are moved out before any of them runs, because a callback may Post and so
      // change the queue while it is being walked. One posted in frame 10 runs in frame 11.
      due.push_back(std::move(*it));
      it = queue.erase(it);
    } else {
      ++it;
    }
  }
  auto self = shared_from_this();  // a callback may drop the SDK
  // If a callback destroys the SDK, the rest of this batch still runs, as it has already left the
  // queue; the load list is then empty.
  for (auto& p : due) p.fn();

  // Finished ads are collected before any event is raised, since a listener may call Load and grow
  // the timer list during the loop. The strong references keep each ad alive through its own
  // event.
  std::vector<std::shared_ptr<SimulatedRewardedAd>> finished;
  for (auto& t : loads) {
    t.remaining -= dt;
    if (t.remaining <= 1e-4f)
      if (auto ad = t.ad.lock()) finished.push_back(ad);
  }
  // Finished timers are removed before the events. Removing them afterwards would also drop a
  // zero-second timer started by a listener, and that ad would stay in Loading.
  std::erase_if(loads, [](const LoadTimer& t) { return t.remaining <= 1e-4f || t.ad.expired(); });
  for (auto& ad : finished) {
    // No fill is decided when the load ends, so a change made through GetSettings during loading
    // still counts. The state is updated before the event, so a listener can call Load or Show
    // from inside it.
    if (settings.noFill) {
      ad->state = SimulatedRewardedAd::State::Idle;
      ad->OnAdFailedToLoad.Raise("No fill: no ad is available right now");
    } else {
      ad->state = SimulatedRewardedAd::State::Loaded;
      ad->OnAdLoaded.Raise();
    }
  }
}

void SimulatedRewardedVideoSdk::Core::StartLoad(const std::shared_ptr<SimulatedRewardedAd>& ad) {
  // A negative load time counts as zero. Even then the result comes from a later pass over the
  // timers, not from inside Load.
  loads.push_back({ad, std::max(settings.loadSeconds, 0.f)});
}

// Checks the ad, then the screen, then builds the overlay. A refusal is posted as an event and
// leaves the state alone, so a loaded ad refused because another is showing can be shown later.
void SimulatedRewardedVideoSdk::Core::Show(const std::shared_ptr<SimulatedRewardedAd>& ad) {
  std::weak_ptr<SimulatedRewardedAd> weak = ad;
  auto fail = [this, weak](const char* why) {
    Post([weak, msg = std::string(why)] {
      if (auto a = weak.lock()) a->OnAdFailedToShow.Raise(msg);
    });
  };
  if (ad->state != SimulatedRewardedAd::State::Loaded) return fail("The ad is not ready");
  if (overlay) return fail("Another ad is showing");
  // The parent given to the SDK wins; otherwise the overlay goes under the tree's root. With
  // neither, the show fails.
  Node* parent = overlayParent ? overlayParent : (tree ? &tree->Root() : nullptr);
  if (!parent) return fail("No screen to show the ad on");
  ad->state = SimulatedRewardedAd::State::Shown;
  overlay = parent->AddChild<AdBreakOverlay>(ad, weak_from_this(), settings.videoSeconds, testMode);
  // Queued here, ahead of the reward and close that the overlay posts later, so listeners hear the
  // opening first.
  Post([weak] {
    if (auto a = weak.lock()) a->OnAdOpening.Raise();
  });
}

void SimulatedRewardedVideoSdk::Core::CloseOverlay() {
  if (overlay) overlay->RequestClose();
}

SimulatedRewardedVideoSdk::SimulatedRewardedVideoSdk(Node* overlayParent)
    : SimulatedRewardedVideoSdk(overlayParent, Settings{}) {}

SimulatedRewardedVideoSdk::SimulatedRewardedVideoSdk(Node* overlayParent, Settings settings)
    : _core(std::make_shared<Core>()) {
  _core->settings = settings;
  // The override is read once, here, so changing it later does not affect an SDK that already
  // exists. It can only switch no fill on; when false it leaves the caller's setting as given.
  if (g_noFillOverride) _core->settings.noFill = true;
  _core->overlayParent = overlayParent;
  _core->tree = SceneTree::Current();
  if (_core->tree) {
    // The handler holds the Core weakly, so the subscription in the tree does not extend the
    // Core's life past that of the SDK.
    std::weak_ptr<Core> weak = _core;
    _core->frameToken = _core->tree->OnFrameBegin.Subscribe([weak] {
      if (auto c = weak.lock()) c->OnFrame();
    });
  }
}

SimulatedRewardedVideoSdk::~SimulatedRewardedVideoSdk() {
  // The stored tree pointer is followed only while it is still the current tree, since the tree
  // may have been torn down before the SDK.
  if (_core->tree && SceneTree::Current() == _core->tree)
    _core->tree->OnFrameBegin.Unsubscribe(_core->frameToken);
  // Callbacks still waiting are dropped, not run. Clearing matters when a callback destroys the
  // SDK, as OnFrame then keeps the Core alive and goes on to read the load list.
  _core->queue.clear();
  _core->loads.clear();
}

void SimulatedRewardedVideoSdk::Initialize(const std::vector<std::string>& testDeviceIds,
                                           std::function<void()> onComplete) {
  // Test mode changes only the chip's text, "Test Ad" instead of "Sponsored"; an ad break takes
  // the value when it is built.
  _core->testMode = !testDeviceIds.empty();
  if (onComplete) _core->Post(std::move(onComplete));
}

std::shared_ptr<RewardedAd> SimulatedRewardedVideoSdk::CreateRewardedAd(
    const std::string& adUnitId) {
  // The SDK keeps no strong reference to the ad, so the caller must hold it for the load to
  // finish. After the SDK is gone, the ad's Load and Show do nothing.
  return std::make_shared<SimulatedRewardedAd>(adUnitId, _core);
}

SimulatedRewardedVideoSdk::Settings& SimulatedRewardedVideoSdk::GetSettings() {
  // Changes take effect at different moments: loadSeconds when a load starts, noFill when it ends,
  // and videoSeconds when an ad is shown. The reference is valid only as long as the Core lives.
  return _core->settings;
}
bool SimulatedRewardedVideoSdk::IsTestMode() const {
  return _core->testMode;
}
Node* SimulatedRewardedVideoSdk::Overlay() const {
  return _core->overlay;
}
void SimulatedRewardedVideoSdk::CloseOverlay() {
  _core->CloseOverlay();
}

void SimulatedRewardedVideoSdk::SetNoFillOverride(bool noFill) {
  g_noFillOverride = noFill;
}
bool SimulatedRewardedVideoSdk::NoFillOverride() {
  return g_noFillOverride;
}

}  // namespace zk
