// Weapon info tile.
#include "board/block_info_ui.h"

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"

namespace zk {

// Makes a white rounded square and an icon sprite once, so that Setup can swap picture and colour
// again and again without building new nodes.
BlockInfoUI::BlockInfoUI(std::string name) : Node(std::move(name)) {
  bkgImage = AddChild<Shape>("Bkg", ShapeDesc::RoundedRect({kSize, kSize}, 24), Color::White());
  iconImage = AddChild<Sprite>("Icon");
}

void BlockInfoUI::Setup(std::shared_ptr<const Picture> weaponIcon, Color bkgColor) {
  iconImage->picture = std::move(weaponIcon);
  bkgImage->color = bkgColor;
}

}  // namespace zk
