// HintsOffer: more hints for a rewarded video: the offer's panel, the video, and the hints it
// earns. The menu and the level keep one each behind their hint buttons.
#pragma once

#include <functional>

#include "platform/core/event.h"
#include "services/screen_services.h"

namespace zk {

class HintsAlert;

// The panel lives with the overlays' panels, longer than the screen that opened it, so the
// offer forgets it (it calls back no more) when it closes or ends.
class HintsOffer : public ScreenPart {
 public:
  // `onHintsChanged` runs with the player's hint count after a video earned hints.
  explicit HintsOffer(std::function<void(int hints)> onHintsChanged);
  ~HintsOffer();
  HintsOffer(const HintsOffer&) = delete;
  HintsOffer& operator=(const HintsOffer&) = delete;

  // Opens the panel, unless one is up and not on its way out.
  void Open();
  // Hides the open panel and forgets it.
  void Close();
  // The panel's offer: shows the rewarded video. Watched to its end it gives the player the
  // configured number of hints; skipped, it says so; failed, the default error alert shows.
  void ShowVideo();
  // Stops waiting for the video's result.
  void StopListening();

  HintsAlert* alert = nullptr;  // the open panel, if any

 private:
  void Detach();
  void HandleFinish(bool hasReward);
  void HandleFail();

  std::function<void(int)> _onHintsChanged;
  Subscription _finish, _fail;
  bool _listening = false;
};

}  // namespace zk
