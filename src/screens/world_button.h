// WorldButton: one world on the main menu: its demon's head, name, subtitle, and the share of
// its levels solved or a padlock.
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Button;
class Label;
class Shape;
class Sprite;

// A canvas node, kSize reference pixels, centred on its origin.
class WorldButton : public Node {
 public:
  static constexpr Vec2 kSize{900, 158};

  explicit WorldButton(int index, std::string name = "WorldButton");

  // Raised by a tap with (this button, world index).
  Event<WorldButton*, int> OnClick;

  Button* button = nullptr;
  Shape* bkgImage = nullptr;
  Shape* borderImage = nullptr;
  Node* iconImage = nullptr;  // the head; its main parts take the main colour
  Sprite* lockImage = nullptr;
  Label* titleLabel = nullptr;
  Label* subtitleLabel = nullptr;
  Label* progressLabel = nullptr;

  // Background = bkgColor; border, title, padlock and icon = mainColor; subtitle and
  // progress = textColor.
  void Setup(Color bkgColor, Color mainColor, Color textColor, int index);
  // The two texts and level / totalLevels as "{0:0.#}%" (0% for a world without levels).
  void Fill(const std::string& demonName, const std::string& levelName, int level, int totalLevels);
  // Hides the progress and shows the padlock.
  void Lock();
  bool IsLocked() const { return _locked; }
  void SelectButton();
  int Index() const { return _index; }

 private:
  int _index;
  bool _locked = false;
  std::vector<Sprite*> _iconMain;
};

}  // namespace zk
