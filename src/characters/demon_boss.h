// The world's demon boss above the board: body in the level colour, the head of the current
// world, a cloud of embers and the symbol circle that empties as the level's demons fall.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "level/character_type.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace zk {

class Animator;
class DemonCircle;
class ParticleSystem;
class Sprite;

// One of the seven heads. Main pictures take the level colour, second pictures the second
// colour; `faceRenders` keep their own colours. Triggers "Idle", "Damage", "Kill".
class DemonBossHead : public Node {
 public:
  // `worldIndex` picks the drawing (0 lust ... 6 pride).
  explicit DemonBossHead(int worldIndex, std::string name = "DemonBossHead");

  std::vector<Sprite*> mainRenders;
  std::vector<Sprite*> secondRenders;
  std::vector<Sprite*> faceRenders;
  Sprite* crackRender = nullptr;  // shown once struck down
  Animator* animator = nullptr;
  Node* visual = nullptr;  // what the head's states move

  // Main sprites take the rgb of `mainColor`, second ones that of `secColor`; each keeps its
  // own alpha.
  void Setup(Color mainColor, Color secColor);
  void Reset();
  void Damage();
  void Kill();
  int WorldIndex() const { return _worldIndex; }

 private:
  int _worldIndex;
};

class DemonBoss : public Node {
 public:
  static constexpr int kHeadCount = 7;
  // World size of the boss with its circle, and where the play screen puts its centre (the
  // board, 4.3 wide, is centred at the origin; the camera's half height is 4.9).
  static constexpr Vec2 kSize{2.5f, 2.5f};
  static constexpr Vec3 kDefaultPosition{0, 3.3f, 0};
  static constexpr float kHeadDelay = 0.1f;
  static constexpr float kShowTime = 0.6f;
  static constexpr float kDamageTime = 0.45f;
  static constexpr float kKillTime = 1.4f;

  explicit DemonBoss(std::string name = "DemonBoss");

  DemonCircle* demonCircle = nullptr;
  std::vector<Sprite*> bodyRenders;
  std::array<DemonBossHead*, kHeadCount> heads{};
  Animator* animator = nullptr;  // "DemonBoss_Idle", "DemonBoss_Show", "DemonBoss_Damage", ...
  ParticleSystem* particles = nullptr;
  Node* figure = nullptr;  // body and heads (what winces)

  // Prepares for a level: world index 0..6 (6 = the daily challenges), level colour, the demon
  // kinds of the level read row by row. The head of `index` alone is active 0.1 s later.
  void Setup(int index, Color color, std::vector<CharacterType> demonTypes);
  void Show();
  void ShowFirstSymbols();
  void HideSymbol(CharacterType demonType);
  void ShowSymbol(CharacterType demonType);
  void Damage();
  void HideCircle();
  void Kill();
  // Shows the boss with its circle gone (a solved challenge).
  void ShowEmpty();
  void Reset();
  // Called by the end of the show animation: the circle starts turning.
  void DidFinishShow();

  DemonBossHead* CurrentHead() const { return _currentHead; }

 private:
  Routine ActivateHead(int index);
  DemonBossHead* _currentHead = nullptr;
  RoutineHandle _headRoutine = 0;
};

}  // namespace zk
