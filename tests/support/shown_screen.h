// Test helper: the controller of a screen the running host has loaded, found by its screen.
#pragma once

#include "platform/host/host.h"
#include "platform/scene/screens.h"

namespace zk::testing {

// `Screen` is a screen's builder with Find (GameplayScreen, EditorScreen, ...); nullptr when
// the screen is not loaded or no host runs.
template <class Screen>
auto Shown() {
  Host* host = Host::Current();
  return host ? Screen::Find(host->Screens()) : nullptr;
}

}  // namespace zk::testing
