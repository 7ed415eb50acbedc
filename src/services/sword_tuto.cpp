// SwordTuto: the mascot's art (body and one face per mood) and the mood switch.
#include "services/sword_tuto.h"

#include <cmath>
#include <utility>
#include <vector>

namespace zk {

namespace {
// The pictures' pommel centre is at y -134.
constexpr float kPommelLift = 134;
}  // namespace

namespace mascot {
namespace {
const Color kSteel = Color::FromHex(0xDDE6F0);
const Color kSteelShade = Color::FromHex(0xA9B7C8);
const Color kEdge = Color::FromHex(0x6F7F95);
const Color kGold = Color::FromHex(0xFFC640);
const Color kGoldDark = Color::FromHex(0xC98A16);
const Color kGrip = Color::FromHex(0x7A3B1E);
const Color kInk = Color::FromHex(0x101826);
const Color kMouth = Color::FromHex(0x7A1E2C);
const Color kTongue = Color::FromHex(0xF2727F);
const Color kBlush{1, 0.45f, 0.5f, 0.6f};

// Eye centres on the blade.
constexpr Vec2 kLeftEye{-18, 92};
constexpr Vec2 kRightEye{18, 92};
constexpr Vec2 kEyeSize{30, 40};

// An ellipse as a polygon, cut flat above the line through `a` and `b` (an eyelid).
std::vector<Vec2> LiddedEye(Vec2 centre, Vec2 size, Vec2 a, Vec2 b) {
  constexpr int kSteps = 36;
  std::vector<Vec2> points;
  points.reserve(kSteps);
  const float slope = (b.y - a.y) / (b.x - a.x);
  for (int i = 0; i < kSteps; ++i) {
    const float t = 6.2831853f * static_cast<float>(i) / kSteps;
    Vec2 p{centre.x + std::cos(t) * size.x * 0.5f, centre.y + std::sin(t) * size.y * 0.5f};
    p.y = std::min(p.y, a.y + slope * (p.x - a.x));
    points.push_back(p);
  }
  return points;
}

// A filled half-disc below `centre` (an open, laughing mouth).
std::vector<Vec2> HalfDisc(Vec2 centre, float radius, float flatten) {
  constexpr int kSteps = 16;
  std::vector<Vec2> points;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = 3.14159265f + 3.14159265f * static_cast<float>(i) / kSteps;
    points.push_back({centre.x + std::cos(t) * radius, centre.y + std::sin(t) * radius * flatten});
  }
  return points;
}
}  // namespace

std::shared_ptr<Picture> BodyPicture() {
  auto p = std::make_shared<Picture>();
  // Blade with its tip.
  p->AddPolygon({{-50, -40}, {50, -40}, {50, 150}, {0, 215}, {-50, 150}}, kEdge);
  p->AddPolygon({{-44, -36}, {44, -36}, {44, 146}, {0, 205}, {-44, 146}}, kSteel);
  p->AddPolygon({{6, -36}, {44, -36}, {44, 146}, {6, 196}}, kSteelShade);
  // Cheeks.
  p->AddEllipse({-34, 66}, {14, 8}, kBlush);
  p->AddEllipse({38, 66}, {14, 8}, kBlush);
  // Cross-guard, grip and pommel.
  p->AddRect({0, -52}, {170, 30}, 15, kGoldDark);
  p->AddRect({0, -49}, {160, 22}, 11, kGold);
  p->AddRect({0, -95}, {30, 64}, 8, kGrip);
  p->AddLine({-15, -80}, {15, -92}, 5, Color(0, 0, 0, 0.25f));
  p->AddLine({-15, -100}, {15, -112}, 5, Color(0, 0, 0, 0.25f));
  p->AddDisc({0, -134}, 40, kGoldDark);
  p->AddDisc({-2, -132}, 32, kGold);
  return p;
}

std::shared_ptr<Picture> FacePicture(Emotion e) {
  auto p = std::make_shared<Picture>();
  switch (e) {
    case Emotion::Regular:
      // Round eyes looking a little to the side, and a small smile.
      p->AddEllipse(kLeftEye, kEyeSize, Color::White());
      p->AddEllipse(kRightEye, kEyeSize, Color::White());
      p->AddDisc({-16, 88}, 16, kInk);
      p->AddDisc({20, 88}, 16, kInk);
      p->AddDisc({-13, 93}, 6, Color::White());
      p->AddDisc({23, 93}, 6, Color::White());
      p->AddArc({2, 58}, 34, 5, 200, 140, kInk);
      break;
    case Emotion::Happy:
      // Eyes squeezed into upturned arcs, a wide open laugh and rosier cheeks.
      p->AddArc(kLeftEye + Vec2{0, -6}, 26, 7, 15, 150, kInk);
      p->AddArc(kRightEye + Vec2{0, -6}, 26, 7, 15, 150, kInk);
      p->AddPolygon(HalfDisc({2, 66}, 20, 1.0f), kMouth);
      p->AddPolygon(HalfDisc({2, 52}, 11, 0.55f), kTongue);
      p->AddEllipse({-34, 68}, {18, 10}, kBlush);
      p->AddEllipse({38, 68}, {18, 10}, kBlush);
      break;
    case Emotion::Angry: {
      // Eyes narrowed under brows that slant down to the middle, small fierce pupils, a frown.
      const Vec2 lOuter{-38, 112}, lInner{-2, 96};
      const Vec2 rOuter{38, 112}, rInner{2, 96};
      p->AddPolygon(LiddedEye(kLeftEye, kEyeSize, lOuter + Vec2{0, -4}, lInner + Vec2{0, -4}),
                    Color::White());
      p->AddPolygon(LiddedEye(kRightEye, kEyeSize, rInner + Vec2{0, -4}, rOuter + Vec2{0, -4}),
                    Color::White());
      p->AddDisc({-14, 84}, 12, kInk);
      p->AddDisc({14, 84}, 12, kInk);
      p->AddLine(lOuter, lInner, 8, kInk);
      p->AddLine(rOuter, rInner, 8, kInk);
      p->AddArc({2, 46}, 30, 5, 30, 120, kInk);
      break;
    }
  }
  return p;
}

std::shared_ptr<Picture> FullPicture() {
  auto p = BodyPicture();
  const auto face = FacePicture(Emotion::Regular);
  for (const PicturePart& part : face->parts) p->parts.push_back(part);
  return p;
}

}  // namespace mascot

SwordTuto::SwordTuto(std::string name) : Node(std::move(name)) {
  figure = AddChild<Node>("Figure");
  figure->localPosition = {0, kPommelLift, 0};
  body = figure->AddChild<Sprite>("Body", mascot::BodyPicture());
  static const char* const kNames[EmotionCount] = {"PupilsRegular", "PupilsHappy", "PupilsAngry"};
  for (int i = 0; i < EmotionCount; ++i) {
    pupilImages[static_cast<size_t>(i)] =
        figure->AddChild<Sprite>(kNames[i], mascot::FacePicture(static_cast<Emotion>(i)));
  }
  Reset();
}

void SwordTuto::SetEmotion(Emotion e) {
  const auto index = static_cast<size_t>(e);
  if (index >= pupilImages.size()) return;
  for (Sprite* image : pupilImages) image->SetActive(false);
  pupilImages[index]->SetActive(true);
  _emotion = e;
}

void SwordTuto::ResetPupils() {
  SetEmotion(Emotion::Regular);
}

void SwordTuto::Reset() {
  ResetPupils();
}

}  // namespace zk
