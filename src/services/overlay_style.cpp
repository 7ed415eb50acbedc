// Shared drawing helpers of the overlay panels.
#include "services/overlay_style.h"

#include "platform/host/host.h"
#include "platform/host/viewport_layout.h"
#include "platform/scene/tween.h"
#include "services/sword_tuto.h"

namespace zk::overlay {

namespace {
// The current panel colours, replaced as a pair by UsePalette and ForgetPalette. The getters
// return copies, so a panel coloured earlier keeps its old colours until SetColors is called on it
// again.
Color g_dark = DefaultDark;
Color g_darkSoft = DefaultDarkSoft;
}  // namespace

void UsePalette(const Palette& palette) {
  g_dark = palette.dark.As<Color>();
  g_darkSoft = palette.darkSoft.As<Color>();
}
void ForgetPalette() {
  g_dark = DefaultDark;
  g_darkSoft = DefaultDarkSoft;
}
Color DarkColor() {
  return g_dark;
}
Color DarkSoftColor() {
  return g_darkSoft;
}

Vec2 CanvasSize() {
  const Viewport vp = Host::CurrentViewport();
  return {vp.CanvasWidth(), vp.CanvasHeight()};
}

namespace {
constexpr float kBorder = 6;
constexpr Vec2 kShadowOffset{0, -18};
}  // namespace

// A 900 x 1000 panel gets a 912 x 1012 border, so 6 shows on each side, a 936 x 1036 shadow, and
// an 820 x 4 shine at y = 486, 14 below the top edge at 500. The width must exceed 80 to leave the
// shine any length.
void PanelArt::SetSize(Vec2 size) {
  shadow->desc.size = size + Vec2{36, 36};
  border->desc.size = size + Vec2{kBorder * 2, kBorder * 2};
  fill->desc.size = size;
  shine->desc.size = {size.x - 80, 4};
  shine->localPosition = {0, size.y * 0.5f - 14, 0};
}

void PanelArt::SetColors(Color fillColor, Color borderColor) {
  border->color = borderColor;
  fill->color = fillColor;
}

// The sizes passed to the shapes are provisional, as SetSize sets all four at the end. The radii
// are not touched again: a radius of 48 gives the border 54 and the shadow 66, larger by what each
// adds per side.
PanelArt AddPanel(Node& parent, const std::string& name, Vec2 size, float radius) {
  PanelArt art;
  art.root = parent.AddChild<Node>(name);
  // A soft shadow: two layers below and a little lower than the panel.
  art.shadow = art.root->AddChild<Shape>("Shadow", ShapeDesc::RoundedRect(size, radius + 18),
                                         Color(0, 0, 0, 0.28f));
  art.shadow->localPosition = Vec3(kShadowOffset);
  art.border = art.root->AddChild<Shape>("Border", ShapeDesc::RoundedRect(size, radius + kBorder),
                                         DefaultDarkSoft);
  art.fill = art.root->AddChild<Shape>("Fill", ShapeDesc::RoundedRect(size, radius), DefaultDark);
  art.shine = art.root->AddChild<Shape>("Shine", ShapeDesc::RoundedRect({size.x, 4}, 2),
                                        Color(1, 1, 1, 0.07f));
  art.SetSize(size);
  return art;
}

void FramedButton::SetSize(Vec2 size) {
  button->SetRectangle(size);
  border->desc.size = size;
  face->desc.size = size - Vec2{10, 10};
  label->maxWidth = size.x - 40;
}

void FramedButton::SetColors(Color faceColor, Color borderColor, Color textColor) {
  face->color = faceColor;
  border->color = borderColor;
  label->color = textColor;
}

FramedButton AddFramedButton(Node& parent, const std::string& name, Vec2 size, float fontSize) {
  FramedButton b;
  b.button = parent.AddChild<Button>(name, size);
  // Half the height makes the ends fully round. At a height of 120 the radius is 60 and the face's
  // is 55, half of the 110 that SetSize leaves the face.
  const float radius = size.y * 0.5f;
  b.button->AddChild<Shape>("Shadow", ShapeDesc::RoundedRect(size, radius), Color(0, 0, 0, 0.3f))
      ->localPosition = {0, -8, 0};
  b.border =
      b.button->AddChild<Shape>("Border", ShapeDesc::RoundedRect(size, radius), DefaultDarkSoft);
  b.face =
      b.button->AddChild<Shape>("Face", ShapeDesc::RoundedRect(size, radius - 5), DefaultDarkSoft);
  b.label = b.button->AddChild<Label>("Text", "", fontSize);
  b.label->bold = true;
  b.SetSize(size);
  return b;
}

Shape* AddSeparator(Node& parent, float width, Color color) {
  return parent.AddChild<Shape>("Separator", ShapeDesc::RoundedRect({width, 5}, 2.5f), color);
}

Backdrop AddBackdrop(Node& parent, Color dim) {
  // The extra 40 puts the dim 20 past each canvas edge; the resize callback below must add the
  // same margin.
  const Vec2 size = CanvasSize() + Vec2{40, 40};
  Backdrop b;
  b.button = parent.AddChild<Button>("Backdrop", size);
  b.button->pressedScale = 1;
  b.button->focusable = false;  // keys move between the panel's own buttons
  b.dim = b.button->AddChild<Shape>("Dim", ShapeDesc::RoundedRect(size, 0), dim);
  // Still the whole canvas after the window changes size while the panel is up.
  Button* button = b.button;
  Shape* shade = b.dim;
  // The callback captures the two node pointers, not b, because b is a local that is gone once the
  // function returns.
  b.button->AddChild<ViewportLayout>(
      [button, shade](const Viewport& vp) {
        const Vec2 cover = Vec2{vp.CanvasWidth(), vp.CanvasHeight()} + Vec2{40, 40};
        button->size = cover;
        shade->SetSize(cover);
      },
      "FollowWindow");
  return b;
}

void AddPopStates(Animator& animator, CanvasGroup& group, Node& panel, const std::string& showState,
                  const std::string& hideState, float showLength, float hideLength) {
  // The states keep these pointers, so the group and the panel must live as long as the animator
  // can play them.
  CanvasGroup* g = &group;
  Node* p = &panel;
  animator.AddState(showState, showLength, [g, p, showLength] {
    // The fade takes 60% of the show, 0.18 s of the default 0.3 s, so the panel is opaque before
    // its scale settles.
    tween::To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1.f, showLength * 0.6f)
        ->SetFrom(0.f);
    tween::ScaleTo(p, 1.f, showLength)->SetFrom(Vec3{0.8f, 0.8f, 1}).SetEase(Ease::OutBack);
  });
  animator.AddState(hideState, hideLength, [g, p, hideLength] {
    // With no SetFrom here, a hide that interrupts a show fades from the alpha reached so far
    // instead of jumping to 1.
    tween::To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.f, hideLength)
        ->SetEase(Ease::InQuad);
    tween::ScaleTo(p, 0.85f, hideLength)->SetEase(Ease::InBack);
  });
}

std::shared_ptr<Picture> MascotPicture() {
  return mascot::FullPicture();
}

}  // namespace zk::overlay
