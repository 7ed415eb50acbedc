// ScoreCell: the player's name on the daily screen, in a pill with a small avatar.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Label;
class Shape;

class ScoreCell : public Node {
 public:
  explicit ScoreCell(std::string name = "ScoreCell");

  Shape* bkgImage = nullptr;
  Label* usernameLabel = nullptr;

  void SetUsername(const std::string& text);
  void SetColors(Color bkgColor, Color mainColor);
  const std::string& Username() const;

 private:
  Shape* _avatar = nullptr;
  Shape* _avatarHead = nullptr;
  Shape* _avatarBody = nullptr;
};

}  // namespace zk
