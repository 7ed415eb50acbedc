// ViewportLayout: a node that re-runs a screen's layout function whenever the window's size
// changes, for as long as it is enabled.
#pragma once

#include <functional>
#include <string>

#include "platform/core/event.h"
#include "platform/core/viewport.h"
#include "platform/host/host.h"
#include "platform/scene/node.h"

namespace zk {

class ViewportLayout : public Node {
 public:
  using Layout = std::function<void(const Viewport&)>;
  explicit ViewportLayout(Layout layout, std::string name = "ViewportLayout")
      : Node(std::move(name)), layout(std::move(layout)) {}

  // Places the screen's parts for a viewport; called on each change while enabled (the
  // build itself lays out for the viewport it opens on).
  Layout layout;

  void OnEnable() override {
    if (Host* host = Host::Current()) {
      _changed = host->OnViewportChanged.SubscribeScoped([this](const Viewport& vp) {
        if (layout) layout(vp);
      });
    }
  }
  void OnDisable() override { _changed.Reset(); }

 private:
  Subscription _changed;
};

}  // namespace zk
