// LevelIcon: one level on a map page: a small dot while locked, a numbered square when open,
// a check with a crack when solved; it pops in and out with the page.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Animator;
class AudioSource;
class Button;
class Label;
class Shape;
class Sprite;

// A canvas node centred on its origin.
class LevelIcon : public Node {
 public:
  static constexpr float SizeSmall = 45;
  static constexpr float SizeDefault = 110;
  static constexpr float SizeBig = 150;
  static constexpr const char* ShowTrigger = "Show";
  static constexpr const char* HideTrigger = "Hide";

  explicit LevelIcon(std::string name = "LevelIcon");

  Event<LevelIcon*, int> OnClick;

  Button* button = nullptr;
  Shape* bkgImage = nullptr;  // its size marks the state
  Label* numberLabel = nullptr;
  Sprite* checkIcon = nullptr;
  Shape* crackLine = nullptr;
  Animator* animator = nullptr;
  Node* visual = nullptr;  // what Show and Hide scale
  AudioSource* audioSource = nullptr;
  bool isUnlock = false;

  void Setup(Color pColor, Color sColor, Color tColor, int idx);
  void Show();
  void Hide();
  void Lock();
  void Unlock();
  void Complete();
  void Highlight();
  // The tap: nothing unless open; otherwise it grows, clicks and raises OnClick.
  void Select();
  void PlayClickSFX();
  int GetIndex() const { return _index; }
  bool IsShown() const { return _isShow; }
  float BkgSize() const;

 private:
  void SetBkgSize(float size);
  int _index = 0;
  bool _isShow = false;
};

}  // namespace zk
