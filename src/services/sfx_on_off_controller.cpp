// Finding an object's sound-effect players and following the sound switch.
#include "services/sfx_on_off_controller.h"

#include <algorithm>

#include "progress/player_info_controller.h"

namespace zk {
namespace {
// Walks the tree depth first. A destroyed node is skipped together with everything below it. The
// cast is needed because AudioSourceOwner is not itself a Node.
void Gather(Node& node, std::vector<AudioSource*>& out) {
  if (node.IsDestroyed()) return;
  if (auto* owner = dynamic_cast<AudioSourceOwner*>(&node)) owner->CollectAudioSources(out);
  for (const auto& child : node.Children()) Gather(*child, out);
}
}  // namespace

SFXOnOffController::~SFXOnOffController() = default;

bool SFXOnOffController::SoundSwitchOn() {
  PlayerInfoController* player = PlayerInfoController::Controller;
  // Without a player controller the sound counts as on.
  return player ? player->HasSFX() : true;
}

void SFXOnOffController::CollectSources() {
  audioSources.clear();
  // A controller without a parent searches only its own subtree.
  Node* object = Parent() ? Parent() : this;
  Gather(*object, audioSources);
  // Sorting by address brings duplicates together for unique, so a player reported twice is listed
  // once. The list therefore does not follow tree order.
  std::sort(audioSources.begin(), audioSources.end());
  audioSources.erase(std::unique(audioSources.begin(), audioSources.end()), audioSources.end());
}

void SFXOnOffController::Listen() {
  // Start and OnEnable both call this; the check keeps a live subscription from being replaced.
  if (_switch.IsActive()) return;
  _switch = PlayerInfoController::OnChangeSfx.SubscribeScoped(
      [this](bool isOn) { HandleSettingsDidChange(isOn); });
}

void SFXOnOffController::Start() {
  Listen();
  ActivateAudioSource(SoundSwitchOn());
}

void SFXOnOffController::OnEnable() {
  // The first enable comes before Start, which does the same.
  if (!HasStarted()) return;
  Listen();
  ActivateAudioSource(SoundSwitchOn());
}

void SFXOnOffController::OnDisable() {
  _switch.Reset();
}

void SFXOnOffController::ActivateAudioSource(bool on) {
  CollectSources();
  for (AudioSource* source : audioSources) source->SetEnabled(on);
}

void SFXOnOffController::HandleSettingsDidChange(bool isOn) {
  ActivateAudioSource(isOn);
}

}  // namespace zk
