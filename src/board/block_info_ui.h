// BlockInfoUI: a small interface tile of a weapon icon on a coloured background.
#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Picture;
class Shape;
class Sprite;

class BlockInfoUI : public Node {
 public:
  static constexpr float kSize = 120;  // reference pixels

  explicit BlockInfoUI(std::string name = "BlockInfoUI");

  Shape* bkgImage = nullptr;
  Sprite* iconImage = nullptr;

  void Setup(std::shared_ptr<const Picture> weaponIcon, Color bkgColor);
};

}  // namespace zk
