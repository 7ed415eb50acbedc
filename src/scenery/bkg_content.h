// BkgContent: a group of decoration pictures that is recoloured (each picture keeps its own
// alpha), faded in and out, and follows the camera with a parallax of (0.9 x, y).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/tween.h"

namespace zk {

class Sprite;

class BkgContent : public Node {
 public:
  static constexpr Vec2 kParallax{0.9f, 1.f};

  explicit BkgContent(std::string name = "BkgContent");

  std::vector<Sprite*> images;
  // Where the group sits when the camera is at the origin.
  Vec3 basePosition;

  // Every image takes the rgb of `color`, keeping its alpha.
  void SetColor(Color color);
  // Group alpha from 0 to 1 / from its value to 0 over `duration` seconds.
  void FadeIn(float duration);
  void FadeOut(float duration);
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha);
  // Moves the group for a camera at `cameraPosition`: base + (0.9 x, y) of it.
  void Follow(Vec2 cameraPosition);

 private:
  float _alpha = 1;
  std::vector<float> _baseAlphas;
  TweenPtr _fade;
};

}  // namespace zk
