// The boss heads of the share picture.
#include "play/demon_share_boss.h"

#include "characters/demon_boss.h"

namespace zk {

DemonShareBoss::DemonShareBoss(std::string name) : Node(std::move(name)) {}

void DemonShareBoss::Awake() {
  if (heads[0]) return;
  for (int i = 0; i < kHeadCount; ++i) {
    heads[static_cast<size_t>(i)] = AddChild<DemonBossHead>(i, "Head_" + std::to_string(i));
    heads[static_cast<size_t>(i)]->SetActive(false);
  }
}

void DemonShareBoss::Setup(int demonIndex, int worldIndex, const Palette& palette) {
  _main = {1, 1, 1, 1};
  _second = {0.3f, 0.3f, 0.3f, 1};
  if (IsWorldWithDaily(demonIndex)) {
    _main = palette.worldColors[static_cast<size_t>(demonIndex)].As<Color>();
    _second = palette.secondColors[static_cast<size_t>(demonIndex)].As<Color>();
  }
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
  _shown = -1;
  for (int i = 0; i < kHeadCount; ++i) {
    DemonBossHead* head = heads[static_cast<size_t>(i)];
    bool show = i == _worldIndex;
    head->SetActive(show);
    if (show) {
      head->Setup(_main, _second);
      _shown = i;
    }
  }
}

}  // namespace zk
