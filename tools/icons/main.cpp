// Paints the game's icon (Zirka, the sword with eyes, on the colours of the world "pride")
// into assets/icons/zirka_N.png for every icon-theme size; `./zirka icons` runs it.
#include <cstdio>
#include <string>

#include "platform/draw/camera.h"
#include "platform/draw/picture.h"
#include "platform/draw/raster.h"
#include "platform/draw/shape.h"
#include "platform/draw/texture_store.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_tree.h"
#include "scenery/art/boss_art.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
// World units the icon's square spans.
constexpr float kSpan = 3.2f;

bool Paint(int side, const std::string& path) {
  using namespace zk;
  SceneTree tree;
  TextureStore store;
  auto* cam = tree.Root().AddChild<Camera>();
  // Twice as tall as wide: a portrait screen with no side bars; the square is its middle.
  cam->orthographicSize = kSpan;
  cam->backgroundColor = Color::FromHex(0x2C1254);
  auto* glow = tree.Root().AddChild<Shape>("Glow", ShapeDesc::Circle(kSpan * 0.86f),
                                           Color::FromHex(0x7438C4));
  glow->localPosition = {0, 0, 0};
  auto* ring = tree.Root().AddChild<Shape>(
      "Ring", ShapeDesc::RingShape(kSpan * 0.86f, kSpan * 0.05f), Color::FromHex(0xA45CFF));
  ring->localPosition = {0, 0, 0};
  // Tip down-left, hilt up-right, the blade's middle on the square's centre.
  auto* holder = tree.Root().AddChild<Node>("Holder");
  holder->localRotation = -35;
  const float scale = kSpan * 0.8f / art::kSwordLength;
  holder->localScale = {scale, scale, 1};
  auto* sword = holder->AddChild<Sprite>("Zirka", art::SwordMascot());
  sword->localPosition = {0, -art::kSwordLength * 0.5f, 0};
  Image frame = RenderSceneToSurface(tree.Root(), cam, {side, side * 2}, store);
  std::string error;
  if (!SaveIconPng(frame, 0, side / 2, side, 0.18f, path, &error)) {
    std::fprintf(stderr, "zirka_icons: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zirka_icons DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (int side : kSizes) {
    const std::string path = dir + "/zirka_" + std::to_string(side) + ".png";
    if (!Paint(side, path)) return 1;
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
