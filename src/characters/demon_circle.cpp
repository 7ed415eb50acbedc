// The symbol circle: slots, pulses, the damage ring and the turn.
#include "characters/demon_circle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "scenery/art/boss_art.h"

namespace zk {

namespace {

// Lays out symbols and decorations on a ring, lights or darkens the symbols, and turns the
// elements about the ring's centre. Setup fills two lists that share nodes, `symbols` for the
// demon kinds and `allSymbols` for the whole ring; the show, hide and turn calls walk these lists,
// so they do nothing before Setup or after Reset. The animator's states scale and switch the
// pivot, while elements turn themselves in Update and pulse through tweens on their two sprites.
constexpr float kDegToRad = 3.14159265f / 180.f;

// Drawing orders inside the boss: disc, star and borders behind the body (10..17), the
// elements and the damage ring in front of it.
constexpr int kDiscOrder = 0;
constexpr int kLineOrder = 1;
constexpr int kBorderOrder = 2;
constexpr int kShadowOrder = 30;
constexpr int kSymbolOrder = 31;
constexpr int kDamageRingOrder = 32;

constexpr float kDiscDiameter = 2.36f;
constexpr float kOuterBorder = 2.42f;
constexpr float kInnerBorder = 1.66f;
constexpr float kBorderThickness = 0.035f;
constexpr float kDamageRingThickness = 0.06f;

// More demons than this share the ring by shrinking their symbols.
constexpr int kRoomyDemons = 8;

// Positive degrees turn counter-clockwise and z passes through: (1, 0) turned by 90 gives (0, 1).
Vec3 RotateAroundOrigin(Vec3 p, float degrees) {
  float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
  return {p.x * cs - p.y * sn, p.x * sn + p.y * cs, p.z};
}

}  // namespace

// --- CircleSymbol

CircleSymbol::CircleSymbol(std::string name) : Node(std::move(name)) {
  for (int k = 0; k < 4; ++k) {
    symbols[static_cast<size_t>(k)] = art::CircleKindSymbol(static_cast<CharacterType>(k + 3));
  }
  lineSymbol = art::CircleLine();
  circleSymbol = art::CircleDot();
  shadowRender = AddChild<Sprite>("shadow");
  shadowRender->sortingOrder = kShadowOrder;
  spriteRender = AddChild<Sprite>("sprite");
  spriteRender->sortingOrder = kSymbolOrder;
}

void CircleSymbol::SetupSymbol(CharacterType kind, Color color) {
  // Codes 3..6 map to pictures 0..3 and others are clamped, so code 9 shows picture 3;
  // `_demonType` still keeps the unclamped kind for searches.
  int index = std::clamp(static_cast<int>(kind) - 3, 0, 3);
  _demonType = kind;
  _mainColor = color;
  isVisible = false;
  spriteRender->picture = symbols[static_cast<size_t>(index)];
  shadowRender->picture = symbols[static_cast<size_t>(index)];
  spriteRender->color = color.WithAlpha(0);
  shadowRender->color = color.WithAlpha(0);
}

void CircleSymbol::SetupDecoration(bool line, Color color) {
  _mainColor = color;
  spriteRender->picture = line ? lineSymbol : circleSymbol;
  spriteRender->color = color;
  shadowRender->picture = nullptr;
}

void CircleSymbol::Show(float delay) {
  if (isVisible) return;
  // Set before the delay runs, so a second Show returns early and a Hide during the wait gets past
  // its own check and can cancel the light.
  isVisible = true;
  // Stops a darkening still in progress, which would go on writing black over the colour Light
  // sets.
  tween::KillTweensOf(spriteRender);
  tween::KillTweensOf(shadowRender);
  if (delay <= 0) {
    Light();
    return;
  }
  // Linked to the picture, so the tween stop of a Hide cancels it.
  tween::DelayedCall(spriteRender, delay, [this] { Light(); });
}

void CircleSymbol::Light() {
  spriteRender->color = _mainColor;
  shadowRender->color = _mainColor;
  // A Hide leaves the shadow at scale 0, and the tween below has no start value of its own, so the
  // pulse from 1 to 3 needs this reset.
  shadowRender->localScale = {1, 1, 1};
  tween::ScaleTo(shadowRender, 3.f, kPulseTime);
  tween::FadeTo(shadowRender, &Sprite::color, 0.f, kPulseTime)->SetFrom(1.f);
}

void CircleSymbol::Hide() {
  if (!isVisible) return;
  isVisible = false;
  tween::KillTweensOf(spriteRender);
  tween::KillTweensOf(shadowRender);
  const Color black = Color::Black();
  tween::To(spriteRender, &Sprite::color, black, kPulseTime)->SetFrom(_mainColor);
  tween::To(shadowRender, &Sprite::color, black, kPulseTime)->SetFrom(_mainColor);
  // The reverse of Light's pulse: the shadow starts at three times the size and closes in on the
  // symbol.
  tween::ScaleTo(shadowRender, Vec3{0, 0, 1}, kPulseTime)->SetFrom({3, 3, 1});
}

void CircleSymbol::StartRotate(Node* target) {
  _targetTransform = target;
  _shouldRotate = true;
}

void CircleSymbol::StopRotate() {
  _shouldRotate = false;
}

void CircleSymbol::Update(float dt) {
  if (!_shouldRotate) return;
  // The target's centre in the parent's space (the origin when the target is the parent).
  Vec3 centre;
  // DemonCircle passes `content`, the elements' own parent, so the centre stays at the origin
  // there; another target's world position is converted into the parent's space.
  if (_targetTransform && _targetTransform != Parent() && Parent()) {
    Vec2 c = Parent()->WorldMatrix().Inverse().Apply(_targetTransform->WorldPosition().xy());
    centre = {c.x, c.y, 0};
  }
  // Position and own rotation advance by the same step, so an element keeps its angle to the
  // centre. At 20 degrees per second a full turn takes 18 s.
  float step = kTurnSpeed * dt;
  Vec3 rel = localPosition - centre;
  localPosition = centre + RotateAroundOrigin(rel, step);
  localRotation += step;
}

// --- DemonCircle

DemonCircle::DemonCircle(std::string name) : Node(std::move(name)) {
  // Holds all that shrinks with the Hide state. The animator and the damage rings are children of
  // the circle itself, outside this scaling.
  _pivot = AddChild<Node>("pivot");
  circle = _pivot->AddChild<Shape>("circle", ShapeDesc::Circle(kDiscDiameter), Color::Clear());
  circle->sortingOrder = kDiscOrder;

  // A summoning star inside the inner border.
  constexpr int kStarPoints = 6;
  const float r = kInnerBorder * 0.5f - 0.02f;
  for (int i = 0; i < kStarPoints; ++i) {
    float a = (90.f + 360.f * static_cast<float>(i) / kStarPoints) * kDegToRad;
    // Joining each point to the one two further on gives two crossed triangles: 90 to 210 degrees,
    // 150 to 270, and so on.
    float b = (90.f + 360.f * static_cast<float>(i + 2) / kStarPoints) * kDegToRad;
    auto* line = _pivot->AddChild<Shape>(
        "line",
        ShapeDesc::Segment({std::cos(a) * r, std::sin(a) * r}, {std::cos(b) * r, std::sin(b) * r},
                           0.018f, LineCap::Round),
        Color::Clear());
    line->sortingOrder = kLineOrder;
    lines.push_back(line);
  }
  for (float d : {kOuterBorder, kInnerBorder}) {
    auto* ring = _pivot->AddChild<Shape>("border", ShapeDesc::RingShape(d, kBorderThickness),
                                         Color::Clear());
    ring->sortingOrder = kBorderOrder;
    borders.push_back(ring);
  }
  damageRingTemplate = ShapeDesc::RingShape(kOuterBorder, kDamageRingThickness);

  content = _pivot->AddChild<Node>("content");

  animator = AddChild<Animator>("animator");
  Node* pivot = _pivot;
  // Undoes the end of the Hide state, which leaves the pivot at zero scale and inactive.
  animator->AddState("DemonCircle_Idle", 0, [pivot] {
    pivot->localScale = {1, 1, 1};
    pivot->SetActive(true);
  });
  animator
      ->AddState("DemonCircle_Hide", kHideTime,
                 [pivot] {
                   pivot->SetActive(true);
                   tween::ScaleTo(pivot, Vec3{0, 0, 1}, kHideTime)->SetEase(Ease::InBack);
                 })
      .events.push_back({kHideTime, [pivot] { pivot->SetActive(false); }});
  animator->AddTransition(Animator::kAnyState, "Idle", "DemonCircle_Idle");
  animator->AddTransition(Animator::kAnyState, "Hide", "DemonCircle_Hide");
  animator->SetDefaultState("DemonCircle_Idle");
}

void DemonCircle::Setup(Color color, const std::vector<CharacterType>& demonTypes) {
  // Destroying through `allSymbols` covers `symbols` too, since its entries are in both lists;
  // both must then be cleared or they would keep pointers to destroyed nodes.
  for (CircleSymbol* s : allSymbols) s->Destroy();
  allSymbols.clear();
  symbols.clear();

  _color = color;
  circle->color = color.WithAlpha(LightAlpha);
  for (Shape* b : borders) b->color = color.WithAlpha(SoftAlpha);
  for (Shape* l : lines) l->color = color.WithAlpha(LineAlpha);

  const int n = static_cast<int>(demonTypes.size());
  const int total = n * (ExtraLines + 1);
  // Ten demons give 8 / 10 = 0.8, eight or fewer keep full size. With no demons `total` is 0 and
  // the ring stays empty.
  const float size =
      n > kRoomyDemons ? static_cast<float>(kRoomyDemons) / static_cast<float>(n) : 1.f;
  for (int slot = 0; slot < total; ++slot) {
    const float a = SlotAngle(slot, total);
    auto* element =
        content->AddChild<CircleSymbol>(slot % (ExtraLines + 1) == 0 ? "symbol" : "decoration");
    element->localPosition = {std::cos(a * kDegToRad) * kRadius, std::sin(a * kDegToRad) * kRadius,
                              0};
    element->localRotation = a + 90;
    element->localScale = {size, size, 1};
    if (slot % (ExtraLines + 1) == 0) {
      // With three demons there are 12 slots: symbols at 0, 4 and 8, taking kinds 0, 1 and 2 of
      // the list.
      element->SetupSymbol(demonTypes[static_cast<size_t>(slot / (ExtraLines + 1))], color);
      symbols.push_back(element);
    } else {
      element->SetupDecoration(slot % 2 == 1, color.WithAlpha(SoftAlpha));
    }
    allSymbols.push_back(element);
  }
}

void DemonCircle::ShowSymbols() {
  Random& rnd = Random::Shared();
  for (CircleSymbol* s : symbols) s->Show(rnd.Range(0.05f, 0.5f));
}

void DemonCircle::HideSymbol(CharacterType demonType) {
  for (CircleSymbol* s : symbols) {
    // One call darkens one symbol, so repeated kinds go out one at a time in creation order.
    if (s->IsDemonType(true, demonType)) {
      s->Hide();
      return;
    }
  }
}

void DemonCircle::ShowSymbol(CharacterType demonType) {
  for (CircleSymbol* s : symbols) {
    if (s->IsDemonType(false, demonType)) {
      s->Show();
      return;
    }
  }
}

void DemonCircle::StartRotate() {
  // New elements start with turning off, so this has to be called again after each Setup.
  for (CircleSymbol* s : allSymbols) s->StartRotate(content);
}

void DemonCircle::StopRotate() {
  for (CircleSymbol* s : allSymbols) s->StopRotate();
}

void DemonCircle::Damage() {
  if (borders.empty()) return;
  Shape* first = borders.front();
  // Takes the border's rgb at full alpha, because the border itself is drawn at 0.25. Each ring
  // destroys itself when its fade ends, so several can overlap.
  auto* ring = AddChild<Shape>("damageRing", damageRingTemplate, first->color.WithAlpha(1));
  ring->localPosition = first->localPosition;
  ring->sortingOrder = kDamageRingOrder;
  tween::ScaleTo(ring, kDamageRingScale, kDamageRingTime)->SetFrom({1, 1, 1});
  tween::To(ring, &Shape::color, first->color.WithAlpha(0), kDamageRingTime)
      ->SetFrom(first->color.WithAlpha(1))
      .OnComplete([ring] { ring->Destroy(); });
}

void DemonCircle::Kill() {
  // Stops the state animator but leaves the elements' turn flags alone; StopRotate is what ends a
  // turn.
  animator->SetActive(false);
  Damage();
}

void DemonCircle::Hide() {
  animator->SetTrigger("Hide");
}

void DemonCircle::Reset() {
  animator->SetActive(true);
  animator->SetTrigger("Idle");
  for (CircleSymbol* s : allSymbols) s->Destroy();
  allSymbols.clear();
  symbols.clear();
}

int DemonCircle::DamageRingCount() const {
  int n = 0;
  // A destroyed ring may still be listed among the children, so it is left out of the count.
  for (const auto& c : Children()) n += (c->Name() == "damageRing" && !c->IsDestroyed()) ? 1 : 0;
  return n;
}

}  // namespace zk
