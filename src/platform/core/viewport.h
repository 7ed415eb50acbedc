// Window ↔ game screen ↔ interface canvas mapping.
//
// The game screen is the part of the window the game draws in: the whole window when it is
// portrait 9:16 or taller, otherwise a centred 9:16 column (pillarboxed). The interface
// canvas is 1080 reference pixels wide, scaled to the game screen's width; its height is
// 1920 on a 9:16 screen and more on a taller one (so tall phones get extra room).
#pragma once

#include <algorithm>

#include "platform/core/math.h"

namespace zk {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

struct Viewport {
  int windowWidth = 540, windowHeight = 960;  // render target in pixels

  // Game screen rectangle inside the window (pixels, top-left origin).
  float ScreenWidth() const {
    return std::min<float>(windowWidth, windowHeight * kReferenceWidth / kReferenceHeight);
  }
  float ScreenHeight() const { return static_cast<float>(windowHeight); }
  float ScreenX() const { return (windowWidth - ScreenWidth()) * 0.5f; }
  float ScreenY() const { return 0; }

  // Window pixels per reference pixel.
  float Scale() const { return ScreenWidth() / kReferenceWidth; }
  float CanvasWidth() const { return kReferenceWidth; }
  float CanvasHeight() const { return ScreenHeight() / Scale(); }

  // Canvas coordinates: reference pixels, origin at the canvas centre, y up.
  Vec2 CanvasToScreen(Vec2 c) const {
    float s = Scale();
    return {ScreenX() + (c.x + kReferenceWidth * 0.5f) * s, (CanvasHeight() * 0.5f - c.y) * s};
  }
  Vec2 ScreenToCanvas(Vec2 p) const {
    float s = Scale();
    return {(p.x - ScreenX()) / s - kReferenceWidth * 0.5f, CanvasHeight() * 0.5f - p.y / s};
  }
  // Canvas → window pixels as an affine transform (y flipped).
  Affine2 CanvasToScreenMatrix() const {
    float s = Scale();
    return {s, 0, 0, -s, ScreenX() + kReferenceWidth * 0.5f * s, CanvasHeight() * 0.5f * s};
  }
  bool InsideScreen(Vec2 p) const {
    return p.x >= ScreenX() && p.x <= ScreenX() + ScreenWidth() && p.y >= 0 &&
           p.y <= ScreenHeight();
  }
};

}  // namespace zk
