// The boss heads of the share picture.
#include "play/demon_share_boss.h"

#include "app/game_controller.h"
#include "characters/demon_boss.h"
#include "level/world_index.h"

namespace zk {

// Shows one boss head, chosen by world index and coloured by demon index; Setup only stores the
// request, and Tick applies it once a delay has been counted down.
DemonShareBoss::DemonShareBoss(std::string name) : Node(std::move(name)) {}

void DemonShareBoss::Awake() {
  if (heads[0]) return;
  for (int i = 0; i < kHeadCount; ++i) {
    heads[static_cast<size_t>(i)] = AddChild<DemonBossHead>(i, "Head_" + std::to_string(i));
    heads[static_cast<size_t>(i)]->SetActive(false);
  }
}

// A second call before the delay ends replaces the first request and restarts the wait.
void DemonShareBoss::Setup(int demonIndex, int worldIndex) {
  _demonIndex = demonIndex;
  _worldIndex = worldIndex;
  _pending = true;
  _wait = kHeadDelay;
}

void DemonShareBoss::Tick(float dt) {
  if (!_pending) return;
  _wait -= dt;
  if (_wait <= 1e-4f) ApplyNow();
}

void DemonShareBoss::ApplyNow() {
  _pending = false;
  Color main{1, 1, 1, 1}, second{0.3f, 0.3f, 0.3f, 1};
  if (GameController* gc = GameController::Controller; gc && IsWorldWithDaily(_demonIndex)) {
    main = gc->demonColors[static_cast<size_t>(_demonIndex)];
    second = gc->demonSecColors[static_cast<size_t>(_demonIndex)];
  }
  // Stays -1, with every head hidden, when the world index is outside 0 to kHeadCount - 1.
  _shown = -1;
  for (int i = 0; i < kHeadCount; ++i) {
    DemonBossHead* head = heads[static_cast<size_t>(i)];
    bool show = i == _worldIndex;
    head->SetActive(show);
    if (show) {
      head->Setup(main, second);
      _shown = i;
    }
  }
}

}  // namespace zk
