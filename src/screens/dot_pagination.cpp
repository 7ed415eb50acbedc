// The map's page dots.
#include "screens/dot_pagination.h"

#include "platform/draw/shape.h"
#include "platform/ui/button.h"

namespace zk {

// Shows a row of page dots with one on at a time. A press on a dot that is off turns it on and
// raises its index; DotPagination then turns the others off, records the page and raises its own
// event. SetPage enters the same path, so a change made from code raises just as a press does.
// Turning a dot off raises nothing, which keeps the chain from looping.
DotPag::DotPag(std::string name) : Node(std::move(name)) {
  button = AddChild<Button>("Button", Vec2{kSize * 2.2f, kSize * 2.2f});
  button->OnClick.Subscribe([this] {
    if (!_isOn) Handle_OnValueChanged(true);
  });
  borderImage = AddChild<Shape>("Border", ShapeDesc::RingShape(kSize * 1.7f, 5), Color::White());
  bkgImage = AddChild<Shape>("Bkg", ShapeDesc::Circle(kSize), Color::White());
  selectedImage = AddChild<Shape>("Selected", ShapeDesc::Circle(kSize * 0.62f), Color::White());
  borderImage->SetActive(false);
  selectedImage->SetActive(false);
}

void DotPag::Setup(Color bkgColor, Color selectColor, int index) {
  _index = index;
  bkgImage->color = bkgColor.WithAlpha(bkgColor.a * 0.45f);
  borderImage->color = bkgColor;
  selectedImage->color = selectColor;
}

void DotPag::Handle_OnValueChanged(bool isOn) {
  _isOn = isOn;
  borderImage->SetActive(isOn);
  selectedImage->SetActive(isOn);
  if (isOn) OnValueChanged.Raise(_index);
}

float DotSpacing::Spacing(int count) const {
  // One dot has no neighbour to keep a distance from.
  if (count < 2) return 0;
  // Five dots of 30 on a 600 strip leave (600 - 150) / 4 = 112.5 between neighbours. Too many dots
  // give a negative gap, and they overlap.
  return (stripWidth - dotWidth * static_cast<float>(count)) / static_cast<float>(count - 1);
}

void DotSpacing::Apply(const std::vector<DotPag*>& dots) const {
  const int n = static_cast<int>(dots.size());
  const float gap = Spacing(n);
  const float span = n < 2 ? 0.f : stripWidth - dotWidth;
  for (int i = 0; i < n; ++i) {
    // In that example the centres run from -285 to 285 in steps of 142.5, so the outer dots touch
    // the strip's ends.
    float x = n < 2 ? 0.f : -span * 0.5f + static_cast<float>(i) * (dotWidth + gap);
    dots[static_cast<size_t>(i)]->localPosition = {x, 0, 0};
  }
}

DotPagination::DotPagination(int count, float stripWidth, std::string name)
    : Node(std::move(name)) {
  spacing.stripWidth = stripWidth;
  spacing.dotWidth = DotPag::kSize;
  for (int i = 0; i < count; ++i) {
    auto* dot = AddChild<DotPag>("DotPag" + std::to_string(i));
    dot->OnValueChanged.Subscribe([this](int index) { Handle_OnValueChanged(index); });
    dotPags.push_back(dot);
  }
  // Runs after the loop because the gap depends on the final count.
  spacing.Apply(dotPags);
}

void DotPagination::Setup(const std::vector<Color>& dotColors) {
  // This also gives each dot its index, which is 0 until then, so pass a colour for every dot
  // before the row is used.
  for (size_t i = 0; i < dotPags.size() && i < dotColors.size(); ++i)
    dotPags[i]->Setup(dotColors[i], dotColors[i], static_cast<int>(i));
}

void DotPagination::SetPage(int index) {
  if (index < 0 || index >= static_cast<int>(dotPags.size())) return;
  if (dotPags[static_cast<size_t>(index)]->IsOn()) return;
  dotPags[static_cast<size_t>(index)]->Handle_OnValueChanged(true);
}

void DotPagination::Handle_OnValueChanged(int index) {
  // One dot on at a time, like a toggle group.
  for (DotPag* d : dotPags) {
    if (d->Index() != index && d->IsOn()) d->Handle_OnValueChanged(false);
  }
  // Stored before raising, so listeners that read Current() see the new page.
  _current = index;
  OnValueChanged.Raise(index);
}

}  // namespace zk
