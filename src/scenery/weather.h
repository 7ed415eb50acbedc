// Weather: a tint laid over the whole scene and a few soft clouds drifting across the sky.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Sprite;

class Weather : public Node {
 public:
  static constexpr float kCloudSpeed = 0.12f;  // world units per second

  explicit Weather(std::string name = "Weather");

  // The overlay's colour (the play screen uses (0, 0, 0, 0.03)).
  Color color = Color::Clear();
  // Half the width clouds travel before they wrap (world units).
  float span = 3.6f;
  std::vector<Sprite*> clouds;

  // Clouds at these heights (world units), tinted `cloudColor`.
  void AddClouds(const std::vector<float>& heights, Color cloudColor);
  void SetCloudColor(Color cloudColor);

  void Update(float dt) override;
  bool IsDrawable() const override { return true; }
  void Draw(DrawContext& ctx) const override;
};

}  // namespace zk
