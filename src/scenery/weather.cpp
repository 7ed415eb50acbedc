// The weather overlay and drifting clouds.
#include "scenery/weather.h"

#include <memory>

#include "platform/draw/draw_context.h"
#include "platform/draw/picture.h"
#include "platform/draw/tessellate.h"

namespace zk {

namespace {

// Lays a flat tint over the draw target and drifts cloud sprites to the right. AddClouds creates
// the sprites as children and keeps their pointers in clouds, which SetCloudColor and Update then
// walk. The cloud picture is built on the first call and shared by every sprite.
std::shared_ptr<const Picture> CloudPicture() {
  static std::shared_ptr<const Picture> pic;
  if (pic) return pic;
  auto p = std::make_shared<Picture>();
  p->AddEllipse({0, 0}, {1.5f, 0.36f}, Color::White());
  p->AddDisc({-0.32f, 0.12f}, 0.46f, Color::White());
  p->AddDisc({0.14f, 0.18f}, 0.6f, Color::White());
  p->AddDisc({0.5f, 0.06f}, 0.36f, Color::White());
  pic = p;
  return pic;
}

}  // namespace

Weather::Weather(std::string name) : Node(std::move(name)) {}

void Weather::AddClouds(const std::vector<float>& heights, Color cloudColor) {
  int i = 0;
  for (float y : heights) {
    auto* s = AddChild<Sprite>("Cloud_" + std::to_string(i), CloudPicture());
    // The fractional part of i * 0.37 + 0.2 scatters the clouds without randomness: with span 3.6,
    // the first three start at x = -2.16, 0.504 and 3.168.
    s->localPosition = {
        -span + (2 * span) * ((i * 0.37f + 0.2f) - static_cast<int>(i * 0.37f + 0.2f)), y, 0};
    float k = 0.8f + 0.25f * static_cast<float>(i % 3);
    s->localScale = {k, k, 1};
    s->color = cloudColor;
    s->sortingOrder = -900;
    clouds.push_back(s);
    ++i;
  }
}

void Weather::SetCloudColor(Color cloudColor) {
  for (Sprite* s : clouds) s->color = cloudColor;
}

void Weather::Update(float dt) {
  int i = 0;
  for (Sprite* s : clouds) {
    // Speeds repeat every three clouds: 0.072, 0.096 and 0.12 units per second.
    float speed = kCloudSpeed * (0.6f + 0.2f * static_cast<float>(i++ % 3));
    s->localPosition.x += speed * dt;
    // Subtracting the full width, not resetting to -span, keeps the overshoot.
    if (s->localPosition.x > span) s->localPosition.x -= 2 * span;
  }
}

void Weather::Draw(DrawContext& ctx) const {
  if (color.a <= 0) return;
  float w = static_cast<float>(ctx.list->targetWidth),
        h = static_cast<float>(ctx.list->targetHeight);
  Color c = color * ctx.tint;
  FillGradientRect(*ctx.list, ctx.clip, 0, 0, w, h, c, c);
}

}  // namespace zk
