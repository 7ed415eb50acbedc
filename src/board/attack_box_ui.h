// AttackBoxUI: one tray slot: the piece's preview, its show / hide / resting animations and
// the hit area the finger touches to take the piece.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level/level.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Animator;
class PieceBlockUI;
class Shape;
class TriggerArea;

class AttackBoxUI : public Node {
 public:
  static constexpr const char* ShowTrigger = "Show";
  static constexpr const char* HideTrigger = "Hide";
  static constexpr const char* ShowState = "AttackBoxUI_Show";
  static constexpr const char* HideState = "AttackBoxUI_Hide";
  static constexpr const char* StaticState = "AttackBoxUI_Static";
  // Layout, reference pixels; animation lengths, seconds.
  static constexpr float kSize = 200;
  static constexpr float kCornerRadius = 38;
  static constexpr float kShowSeconds = 0.3f;
  static constexpr float kHideSeconds = 0.2f;

  explicit AttackBoxUI(std::string name = "AttackBoxUI");
  ~AttackBoxUI() override;

  Node* body = nullptr;  // what the slot animations scale
  TriggerArea* boxCollider = nullptr;
  Shape* borderBackImage = nullptr;
  Shape* borderFrontImage = nullptr;
  Shape* boxFrontInside = nullptr;
  Shape* boxFrontOutside = nullptr;
  Shape* iconImage = nullptr;
  Node* linesImage = nullptr;  // thin stripes over the inside box
  Animator* animator = nullptr;
  PieceBlockUI* pieceBlock = nullptr;
  PieceMatrix matrix;
  Color mainColor = Color::White();
  Color darkColor = Color::Black();
  Color emptyColor = Color::Black();
  bool hasPiece = false;
  int index = 0;
  std::unique_ptr<AudioSource> audioSource;
  std::vector<AudioClipRef> showClips;

  void Setup(const PieceMatrix& matrixBlock, Color color, Color drkColor, Color clearColor,
             int idx);
  void RemovePieceBlock();
  void AddPieceBlock();
  // Front border white (true) or in the piece colour (false).
  void Highlight(bool highlight);
  bool IsEmpty() const { return !hasPiece; }
  bool HasPiece() const { return hasPiece; }
  void Show();
  void ForceShow();
  void Hide();
  void ShowStatic();

  // The clip the last Show played (null before).
  AudioClipRef LastShowClip() const { return _lastShowClip; }

 private:
  std::vector<Shape*> _lines;
  AudioClipRef _lastShowClip;
};

}  // namespace zk
