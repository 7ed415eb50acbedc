// FocusFrame: three rounded outlines (wide faint glow, halo, bright line) that breathe.
#include "platform/ui/focus_frame.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/shape.h"

namespace zk {
namespace {

// Shared by all frames and groups, so focus shown by a key in one group stays shown in the next.
bool g_keysInUse = false;

// Moves each channel that share of the way to 1 and keeps alpha: 0.2 at 0.55 gives 0.64.
Color Lighter(Color c, float towardWhite) {
  return {c.r + (1 - c.r) * towardWhite, c.g + (1 - c.g) * towardWhite,
          c.b + (1 - c.b) * towardWhite, c.a};
}

}  // namespace

bool FocusFrame::KeysInUse() {
  return g_keysInUse;
}

void FocusFrame::SetKeysInUse(bool inUse) {
  g_keysInUse = inUse;
}

FocusFrame::FocusFrame(std::string name) : Node(std::move(name)) {}

// A colour or fit set before this is only stored; the Layout call here applies it.
void FocusFrame::Awake() {
  ShapeDesc stroke;
  stroke.stroke = true;
  _glow = AddChild<Shape>("Glow", stroke, Color::White());
  _halo = AddChild<Shape>("Halo", stroke, Color::White());
  _line = AddChild<Shape>("Line", stroke, Color::White());
  Layout();
}

void FocusFrame::SetColor(Color color) {
  _color = color;
  Layout();
}

// A negative radius picks a quarter of the shorter side, at most 48 units: 200 by 100 gives 25.
// Given radii stop at half that side.
void FocusFrame::FitRect(Vec2 size, float cornerRadius) {
  _target = {std::max(0.f, size.x), std::max(0.f, size.y)};
  float shortest = std::min(_target.x, _target.y);
  _corner = cornerRadius >= 0 ? std::min(cornerRadius, shortest * 0.5f)
                              : std::min(shortest * 0.25f, 48 * unit);
  Layout();
}

void FocusFrame::FitCircle(float radius) {
  _target = {radius * 2, radius * 2};
  _corner = radius;
  Layout();
}

// Negative steps count as zero, and the phase wraps below one period.
void FocusFrame::Update(float dt) {
  _phase = std::fmod(_phase + std::max(0.f, dt), kPulsePeriod);
  Layout();
}

void FocusFrame::Layout() {
  // _line is created last, so once it is set all three shapes exist.
  if (!_line) return;
  // 0..1..0 over a period, starting at the brightest.
  float breath = 0.5f + 0.5f * std::cos(_phase / kPulsePeriod * 6.2831853f);
  float out = (kMargin + 4 * breath) * unit;  // the line swells out a little as it brightens
  // Size grows on both sides and the corner by the same outset, keeping outlines concentric:
  // target 100, inner 14, width 6 gives size 140.
  auto place = [&](Shape* s, float inner, float width, Color c) {
    Vec2 size{_target.x + 2 * (inner + width), _target.y + 2 * (inner + width)};
    s->desc.size = size;
    s->desc.thickness = width;
    s->desc.cornerRadius = _corner + inner + width;
    s->color = c;
  };
  Color glow = _color;
  // At full breath and unit 1 the glow spans 6 to 32 beyond the target, around the line's 14 to
  // 20.
  place(_glow, out - 8 * unit, kGlowWidth * unit,
        glow.WithAlpha(_color.a * (0.14f + 0.12f * breath)));
  place(_halo, out - 2 * unit, 12 * unit, glow.WithAlpha(_color.a * (0.35f + 0.2f * breath)));
  place(_line, out, kLineWidth * unit,
        Lighter(_color, 0.55f).WithAlpha(_color.a * (0.8f + 0.2f * breath)));
}

}  // namespace zk
