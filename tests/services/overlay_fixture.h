// A headless host with a start-up-like parent node, for the overlay panel tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/scene/node.h"

namespace zk {

class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() : host(std::make_unique<HeadlessBackend>(540, 960)) {
    screen = host.Tree().Root().AddChild<Node>("StartupScene");
  }
  void Frames(int n) { host.StepFrames(n); }
  void Tap(const Node& node) { host.TapCanvas(node.WorldPosition().xy()); }
  // Writes the last frame when ZIRKA_SHOTS_DIR names a folder (a look at the panels).
  void Shot(const std::string& name) {
    const char* dir = std::getenv("ZIRKA_SHOTS_DIR");
    if (!dir || !*dir) return;
    EXPECT_TRUE(host.GetBackend().SaveScreenshot(std::string(dir) + "/" + name + ".png"));
  }

  Host host;
  Node* screen = nullptr;
};

}  // namespace zk
