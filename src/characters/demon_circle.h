// The boss's symbol circle: one chess-kind symbol per demon of the level, decorations
// between them, pulses as symbols light up or go dark, the damage ring and the slow turn.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "level/character_type.h"
#include "platform/core/math.h"
#include "platform/draw/tessellate.h"
#include "platform/scene/node.h"

namespace zk {

class Animator;
class Picture;
class Shape;
class Sprite;

// One element on the circle: a demon symbol or a decoration (a short line or a dot).
class CircleSymbol : public Node {
 public:
  // Degrees per second the elements turn around the circle's centre once turning.
  static constexpr float kTurnSpeed = 20;
  static constexpr float kPulseTime = 0.5f;

  explicit CircleSymbol(std::string name = "CircleSymbol");

  Sprite* spriteRender = nullptr;
  Sprite* shadowRender = nullptr;  // a copy of the picture that pulses
  // Pawn, Bishop, Knight, King (index = kind code - 3).
  std::array<std::shared_ptr<const Picture>, 4> symbols;
  std::shared_ptr<const Picture> lineSymbol;
  std::shared_ptr<const Picture> circleSymbol;
  bool isVisible = false;

  // A demon symbol of `kind` (a demon kind), invisible until shown, in `color`.
  void SetupSymbol(CharacterType kind, Color color);
  // A decoration shown at once in `color`: the line for odd slots, the dot otherwise.
  void SetupDecoration(bool line, Color color);

  bool IsDemonType(bool visible, CharacterType demonType) const {
    return _demonType == demonType && isVisible == visible;
  }
  CharacterType DemonType() const { return _demonType; }
  Color MainColor() const { return _mainColor; }

  // Lights the symbol with a pulse (nothing when already lit). With a delay the symbol counts
  // as lit at once and its light and pulse come after `delay` seconds; a Hide before then
  // cancels them.
  void Show(float delay = 0);
  // Darkens the symbol to a black shape (nothing when already dark).
  void Hide();

  // Turning around `target`'s origin (this node's parent space) about the screen normal.
  void StartRotate(Node* target);
  void StopRotate();
  bool IsRotating() const { return _shouldRotate; }

  void Update(float dt) override;

 private:
  void Light();
  CharacterType _demonType = CharacterType::Human;
  Color _mainColor = Color::White();
  bool _shouldRotate = false;
  Node* _targetTransform = nullptr;
};

class DemonCircle : public Node {
 public:
  static constexpr int ExtraLines = 3;  // decorations between two symbols
  static constexpr float SoftAlpha = 0.25f;
  static constexpr float LightAlpha = 0.05f;
  static constexpr float LineAlpha = 1;
  static constexpr float kRadius = 1;  // slots sit on this radius in `content`'s space
  static constexpr float kDamageRingScale = 1.65f;
  static constexpr float kDamageRingTime = 0.5f;
  static constexpr float kHideTime = 0.4f;

  explicit DemonCircle(std::string name = "DemonCircle");

  Node* content = nullptr;  // holds the elements; they turn around its centre
  Shape* circle = nullptr;  // the filled disc
  std::vector<Shape*> borders;
  std::vector<Shape*> lines;
  ShapeDesc damageRingTemplate;
  std::vector<CircleSymbol*> symbols;     // demon symbols, in creation order
  std::vector<CircleSymbol*> allSymbols;  // every element on the circle
  Animator* animator = nullptr;           // "DemonCircle_Idle", "DemonCircle_Hide"

  // Builds the elements for the demon kinds of a level (clears any earlier ones first).
  void Setup(Color color, const std::vector<CharacterType>& demonTypes);
  // Every symbol shown after its own delay of 0.05 to 0.5 s.
  void ShowSymbols();
  // Darkens / lights the first lit / dark symbol of that kind; nothing when there is none.
  void HideSymbol(CharacterType demonType);
  void ShowSymbol(CharacterType demonType);
  void StartRotate();
  void StopRotate();
  // A ring bursting out from the first border and fading.
  void Damage();
  // Freezes the circle in its current pose, then the damage ring.
  void Kill();
  void Hide();
  // Animator back on and idle; every element deleted.
  void Reset();

  // Angle in degrees of slot `slot` of `total`.
  static float SlotAngle(int slot, int total) {
    return total > 0 ? 360.f * static_cast<float>(slot) / static_cast<float>(total) : 0.f;
  }
  // Damage rings alive (for tests).
  int DamageRingCount() const;

 private:
  Node* _pivot = nullptr;  // what the circle's states scale
  Color _color = Color::White();
};

}  // namespace zk
