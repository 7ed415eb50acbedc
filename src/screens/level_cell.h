// LevelCell: one level of the World screen: a tile that is locked (padlock), open (the next
// level, in the world's second colour) or solved (filled in the world's colour).
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class AudioSource;
class Button;
class Label;
class Shape;
class Sprite;

// A canvas node, kSize reference pixels square, centred on its origin.
class LevelCell : public Node {
 public:
  static constexpr float kSize = 168;

  explicit LevelCell(std::string name = "LevelCell");

  // Raised by a tap on an open or solved cell with (this cell, level index).
  Event<LevelCell*, int> OnClick;

  Button* button = nullptr;
  Shape* bkgImage = nullptr;
  Shape* borderImage = nullptr;
  Label* numberLabel = nullptr;
  Sprite* lockImage = nullptr;
  AudioSource* audioSource = nullptr;  // the screen's click player
  bool isUnlock = false;

  void Setup(Color bkgColor, Color mainColor, Color secColor, Color currentColor, Color textColor,
             Color lockColor, int idx);
  void Lock();
  void Unlock();
  void Complete();
  void ManageLock();
  // The tap: nothing for a locked cell; otherwise the click and OnClick.
  void Select();
  void PlayClickSFX();
  int GetIndex() const { return _index; }
  bool IsComplete() const { return _complete; }

 private:
  int _index = 0;
  bool _complete = false;
  Color _mainColor, _secColor, _bkgColor, _currentColor;
};

}  // namespace zk
