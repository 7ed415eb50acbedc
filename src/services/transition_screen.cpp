// The circle transition: cover, opening and ring, moved by tweens.
#include "services/transition_screen.h"

#include <cmath>

#include "platform/draw/shape.h"
#include "platform/host/host.h"
#include "platform/ui/event_system.h"
#include "progress/player_info_controller.h"

namespace zk {
namespace {

// Share of the cover colour the ring shows: a soft band inside the opening's edge.
constexpr float kBorderAlpha = 0.45f;

}  // namespace

TransitionScreen::TransitionScreen(std::string name) : Canvas(std::move(name), SortOrder) {
  eventSystem = EventSystem::Current();
}

TransitionScreen::~TransitionScreen() {
  Stop();
}

float TransitionScreen::MaxSizeFor(float canvasWidth, float canvasHeight) {
  return 2.f * std::sqrt(canvasWidth * canvasWidth + canvasHeight * canvasHeight);
}

void TransitionScreen::Awake() {
  const Viewport vp = Host::CurrentViewport();
  MaxSize = MaxSizeFor(vp.CanvasWidth(), vp.CanvasHeight());
  center = AddChild<Node>("Center");
  bkgImage = center->AddChild<Shape>("BkgImage");
  circleImage = center->AddChild<Node>("CircleImage");
  borderImage = center->AddChild<Shape>("BorderImage");
  audioSource = std::make_unique<AudioSource>();
  SetupColor(_color);
  ApplyOpening(MaxSize);
  if (Host* host = Host::Current())
    _viewportChanged =
        host->OnViewportChanged.SubscribeScoped([this](const Viewport& v) { FitViewport(v); });
}

void TransitionScreen::FitViewport(const Viewport& vp) {
  const float was = MaxSize;
  MaxSize = MaxSizeFor(vp.CanvasWidth(), vp.CanvasHeight());
  if (!IsMoving()) ApplyOpening(_opening >= was ? MaxSize : _opening);
}

void TransitionScreen::SetupColor(Color color) {
  _color = color;
  if (bkgImage) bkgImage->color = color;
  if (borderImage) borderImage->color = color.WithAlpha(color.a * kBorderAlpha);
}

void TransitionScreen::SetCenter(Vec2 canvasPos) {
  if (center) center->localPosition = Vec3(canvasPos, 0);
}

Vec2 TransitionScreen::Center() const {
  return center ? center->localPosition.xy() : Vec2{};
}

void TransitionScreen::ApplyOpening(float size) {
  _opening = std::max(0.f, size);
  if (!bkgImage) return;
  // Fully open: nothing to draw.
  center->SetActive(_opening < MaxSize);
  if (_opening < 0.5f) {
    // Closed: a plain cover (a ring with no hole would leave a seam at its centre).
    bkgImage->desc = ShapeDesc::RoundedRect({2 * MaxSize, 2 * MaxSize}, 0);
    borderImage->SetActive(false);
    return;
  }
  // The cover is a ring whose hole is the opening and whose outside reaches past every
  // screen corner wherever the centre is.
  bkgImage->desc = ShapeDesc::RingShape(_opening + 2 * MaxSize, MaxSize);
  float border = std::min(BorderWidth, _opening * 0.5f);
  borderImage->desc = ShapeDesc::RingShape(_opening, border);
  borderImage->SetActive(true);
}

void TransitionScreen::Stop() {
  if (_sequence) {
    _sequence->Kill();
    _sequence.reset();
  }
}

void TransitionScreen::SetOpening(float size) {
  Stop();
  ApplyOpening(size);
}

bool TransitionScreen::IsMoving() const {
  return _sequence && _sequence->IsActive();
}

void TransitionScreen::SetInput(bool enabled) {
  if (eventSystem) eventSystem->SetEnabled(enabled);
}

void TransitionScreen::PlayOpeningSound() {
  PlayerInfoController* player = PlayerInfoController::Controller;
  bool soundOn = player ? player->HasSFX() : true;
  if (soundOn && openingClip && audioSource) audioSource->PlayOneShot(openingClip);
}

std::shared_ptr<ValueTween<float>> TransitionScreen::SizeTween(float from, float to,
                                                               float seconds) {
  // Each step's start is known when the movement is planned: the opening now, or where the
  // step before ends.
  // An opening ends fully open, also when the window grew on the way (MaxSize with it).
  const bool opens = to >= MaxSize;
  auto t = std::make_shared<ValueTween<float>>(
      [from] { return from; },
      [this, opens, to](float v) { ApplyOpening(opens && v >= to ? MaxSize : v); }, to, seconds);
  t->SetLink(this);
  return t;
}

float TransitionScreen::FadeIn(float size) {
  Stop();
  SetInput(false);
  _sequence = tween::NewSequence(this);
  if (size == 0) {
    _sequence->Append(SizeTween(_opening, 0, CloseSeconds));
    return CloseSeconds;
  }
  _sequence->Append(SizeTween(_opening, size, CloseSeconds))
      .AppendInterval(FocusHold - CloseSeconds)
      .Append(SizeTween(size, 0, FocusSeconds));
  return FocusHold + FocusSeconds;
}

float TransitionScreen::FadeOut(float delay, float size) {
  Stop();
  _sequence = tween::NewSequence(this);
  delay = std::max(0.f, delay);
  auto open = [this] {
    SetInput(true);
    PlayOpeningSound();
  };
  if (size == 0) {
    _sequence->AppendInterval(delay).AppendCallback(open).Append(
        SizeTween(_opening, MaxSize, OpenSeconds));
    return OpenSeconds;
  }
  _sequence->Append(SizeTween(_opening, size, CloseSeconds))
      .Insert(delay + FocusHold, SizeTween(size, MaxSize, FocusSeconds))
      .InsertCallback(delay + FocusHold, open);
  return FocusHold + FocusSeconds;
}

void TransitionScreen::CloseFadeInFocus() {
  Stop();
  _sequence = tween::NewSequence(this);
  _sequence->Append(SizeTween(_opening, 0, FocusSeconds));
}

}  // namespace zk
