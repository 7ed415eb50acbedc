// GameServicesButton: the cloud service button's icon (our game-services icon by default).
#pragma once

#include <memory>
#include <string>

#include "platform/draw/picture.h"

namespace zk {

class GameServicesButton : public Node {
 public:
  explicit GameServicesButton(std::string name = "GameServicesButton");

  // The two icons the button can wear; drawn in code when left empty.
  std::shared_ptr<const Picture> androidIcon;
  std::shared_ptr<const Picture> iosIcon;
  Sprite* icon = nullptr;

  void Awake() override;
  // Wears androidIcon.
  void Start() override;
};

}  // namespace zk
