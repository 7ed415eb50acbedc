// GameServicesButton: the two icon drawings and the choice between them.
#include "services/game_services_button.h"

#include <utility>

namespace zk {
namespace {

// A game pad on a cloud: the game-services icon.
std::shared_ptr<Picture> GamePadCloud() {
  auto p = std::make_shared<Picture>();
  const Color cloud = Color::White();
  p->AddDisc({-38, -4}, 70, cloud);
  p->AddDisc({8, 16}, 92, cloud);
  p->AddDisc({46, -6}, 64, cloud);
  p->AddRect({4, -24}, {140, 44}, 22, cloud);
  const Color pad = Color::FromHex(0x2FB35A);
  p->AddRect({4, -6}, {84, 40}, 20, pad);
  p->AddRect({-20, -6}, {6, 18}, 2, Color::White());
  p->AddRect({-20, -6}, {18, 6}, 2, Color::White());
  p->AddDisc({22, -1}, 8, Color::White());
  p->AddDisc({34, -11}, 8, Color::White());
  return p;
}

// A trophy: the alternative icon.
std::shared_ptr<Picture> Trophy() {
  auto p = std::make_shared<Picture>();
  const Color gold = Color::FromHex(0xFFC640);
  p->AddRing({-34, 18}, 44, 9, gold);
  p->AddRing({34, 18}, 44, 9, gold);
  p->AddPolygon({{-36, 46}, {36, 46}, {24, -8}, {-24, -8}}, gold);
  p->AddRect({0, -22}, {14, 28}, 4, gold);
  p->AddRect({0, -42}, {56, 14}, 6, gold);
  return p;
}

}  // namespace

GameServicesButton::GameServicesButton(std::string name) : Node(std::move(name)) {}

void GameServicesButton::Awake() {
  if (!androidIcon) androidIcon = GamePadCloud();
  if (!iosIcon) iosIcon = Trophy();
  icon = AddChild<Sprite>("Icon");
}

void GameServicesButton::Start() {
  icon->picture = androidIcon;
}

}  // namespace zk
