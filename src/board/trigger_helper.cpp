// Trigger contact forwarding.
#include "board/trigger_helper.h"

#include "platform/scene/physics.h"

namespace zk {

TriggerHelper::TriggerHelper(TriggerArea* area, std::string name)
    : Node(std::move(name)), _area(area) {
  _enterToken = _area->OnTriggerEnter.Subscribe([this](TriggerArea* o) { OnEnter.Raise(o); });
  _exitToken = _area->OnTriggerExit.Subscribe([this](TriggerArea* o) { OnExit.Raise(o); });
}

TriggerHelper::~TriggerHelper() { Detach(); }

void TriggerHelper::OnDestroy() { Detach(); }

void TriggerHelper::Detach() {
  // Runs from OnDestroy, before any node of the subtree is freed; the area may be gone by
  // the time the destructor runs.
  if (!_area) return;
  _area->OnTriggerEnter.Unsubscribe(_enterToken);
  _area->OnTriggerExit.Unsubscribe(_exitToken);
  _area = nullptr;
}

}  // namespace zk
