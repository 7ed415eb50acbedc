// The figures that stand on board cells: demons of the four chess kinds, humans and obstacles,
// with their lives, life dots, items and reactions to being struck.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "level/board_pos.h"
#include "level/character_type.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace zk {

namespace art {
struct FigureArt;
}

class Animator;
class CharacterItem;
class DotLifes;
class HitFX;
class ParticleSystem;
class Picture;
class Shape;
class Sprite;
class Tween;

class Character : public Node {
 public:
  using Type = CharacterType;

  // Sorting order the body pictures raise by per board step (see Setup).
  static constexpr int kOrderStep = 10;

  explicit Character(std::string name = "Character");
  ~Character() override;

  // --- state
  Type type = Type::Empty;
  int lifes = 0;       // dead when <= 0
  BoardPos matrixPos;  // board position (column x, row y from the bottom)

  // --- parts (non-owning pointers to descendants)
  DotLifes* dotLifes = nullptr;
  std::vector<CharacterItem*> items;              // fly off with lost lives, in order
  Animator* animator = nullptr;                   // body states ("Demon_Show", "Demon_Kill", ...)
  Node* body = nullptr;                           // what the body states move and scale
  std::vector<Sprite*> bodyRenders;               // the body's pictures (drawing order, hit flash)
  std::vector<Sprite*> tintedRenders;             // pictures that take the level colour at Setup
  ParticleSystem* bloodParticleSystem = nullptr;  // every hit
  ParticleSystem* bonesParticleSystem = nullptr;  // death
  HitFX* hitFX = nullptr;

  // --- sounds
  std::unique_ptr<AudioSource> audioSource;
  AudioClipRef damageClip;  // death
  AudioClipRef swordClip;   // hit on a figure with fewer than two items
  AudioClipRef shieldClip;  // hit on a figure with two or more items
  AudioClipRef appearClip;  // appearing and reviving
  // The clip most recently played through this figure (null before the first).
  AudioClipRef lastPlayedClip;

  // --- operations used by the board and the play controller
  // `color` = level colour; (x, y) = board cell; `order` = board rows - y, so figures lower
  // on the board draw in front (body pictures get template order + order * 10).
  virtual void Setup(Color color, int x, int y, int order);
  // Takes one life from a living figure and answers IsDead(); on a dead one it changes
  // nothing and answers true.
  virtual bool RemoveLife();
  // Gives one life back. True when the figure was dead and came back to life.
  virtual bool AddLife();
  virtual void Kill();
  virtual void Revive();
  virtual bool IsDead() const { return lifes <= 0; }
  virtual void ForceShow() {}
  // Appearing, as a routine started on the board: waits `delay` seconds, then shows. Safe
  // to leave running when the figure is destroyed first (it then ends without touching it).
  // Demons stay hidden ("Demon_Hidden") until this or ForceShow runs.
  virtual Routine ShowAnim(float delay);
  virtual void ShowAnim() {}
  virtual void KillAnim() {}
  virtual void ReviveAnim() {}

  // Humans and obstacles: their cells take no piece and need none.
  bool IsObstacle() const { return IsBlocking(type); }
  // Builds `numLifes` life dots in the level colour; `lifes` is left as it is.
  void SetLifes(int numLifes);
  Color GetColor() const { return _color; }

  // Hit reaction: damage flash and "Demon_Damage", hit flash, blood.
  void Hit();

  void PlayDamageSFX();
  void PlaySwordHitSFX();
  void PlayShieldHitSFX();
  void PlayShadowSFX();

  // Sorting order a drawing of this figure had in its template (before Setup raised it).
  int TemplateOrder(const Node* node) const;

 protected:
  void PlayClip(const AudioClipRef& clip);
  // Hit flash and blood, shared by Hit() and Kill().
  void PlayHitFX();
  void PlayBlood();
  void PlayBones();
  void ApplySortingOrder(int order);
  // Template building: a picture under `parent` at `templateOrder` (0..9 within a figure);
  // `body` pictures flash when hit, `tinted` ones take the level colour.
  Sprite* AddPicture(Node* parent, std::string name, std::shared_ptr<const Picture> pic,
                     int templateOrder, bool isBody, bool tinted);
  // The shadow, body layers and face of a figure drawing; `tint` gives back and body the
  // level colour.
  void AddFigure(const art::FigureArt& figure, bool tint);
  CharacterItem* AddItem(std::string name, std::string prefix, float side, Vec2 pos,
                         std::shared_ptr<const Picture> outline,
                         std::shared_ptr<const Picture> fill, AudioClipRef clip, int templateOrder);

  Node* _figure = nullptr;  // under `body`: holds the drawing at its drawn size
  Color _color = Color::White();

 private:
  std::vector<std::pair<const Node*, int>> _templateOrders;  // filled by the first Setup
  std::vector<std::shared_ptr<Tween>> _flashTweens;
};

// A demon: the chess kinds with optional sword and shield.
class Demon : public Character {
 public:
  explicit Demon(std::string name = "Demon");

  CharacterItem* sword = nullptr;
  CharacterItem* shield = nullptr;

  void ForceShow() override;  // "Demon_Show" without sound
  Routine ShowAnim(float delay) override;
  void ShowAnim() override;    // appear sound and "Demon_Show"
  void KillAnim() override;    // "Demon_Kill"
  void ReviveAnim() override;  // appear sound and "Demon_Revive"

  // Show states of the sword and shield, when present.
  void ShowItems();
  // Throw the sword / shield off (when present).
  void ForceSword();
  void ForceShield();
  // Bring the sword / shield back (when present).
  void ResetSword();
  void ResetShield();
};

class DemonPawn : public Demon {
 public:
  DemonPawn();
  void Setup(Color color, int x, int y, int order) override;  // 1 life dot
};

class DemonBishop : public Demon {
 public:
  DemonBishop();
  void Setup(Color color, int x, int y, int order) override;  // 2 life dots, 1 item
};

class DemonKnight : public Demon {
 public:
  DemonKnight();
  void Setup(Color color, int x, int y, int order) override;  // 3 life dots, 2 items
};

// The King kind: drawn like a demon but with no setup, dots, items or animations of its own.
class DemonKing : public Character {
 public:
  DemonKing();
};

class Human : public Character {
 public:
  Human();
  void Setup(Color color, int x, int y, int order) override;  // 1 life dot
};

class Obstacle : public Character {
 public:
  Obstacle();
  Shape* block = nullptr;      // filled square under the tree
  std::vector<Sprite*> trees;  // one of them is shown
  void Setup(Color color, int x, int y, int order) override;
  bool IsDead() const override { return false; }
  // Plays "Obstacle_Hide" (at level completion).
  void Hide();
  // The tree drawn at Setup (-1 before).
  int ShownTree() const { return _shownTree; }

 private:
  int _shownTree = -1;
};

// Creates a figure of `type` as the last child of `parent` (nullptr for Empty or an unknown
// code). The parent owns it.
Character* CreateCharacter(Node* parent, Character::Type type);

}  // namespace zk
