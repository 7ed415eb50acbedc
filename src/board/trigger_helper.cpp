// Trigger contact forwarding.
#include "board/trigger_helper.h"

#include "platform/scene/physics.h"

namespace zk {

TriggerHelper::TriggerHelper(TriggerArea* area, std::string name)
    : Node(std::move(name)), _area(area) {
  _enter = _area->OnTriggerEnter.SubscribeScoped([this](TriggerArea* o) { OnEnter.Raise(o); });
  _exit = _area->OnTriggerExit.SubscribeScoped([this](TriggerArea* o) { OnExit.Raise(o); });
}

TriggerHelper::~TriggerHelper() {
  Detach();
}

void TriggerHelper::OnDestroy() {
  Detach();
}

void TriggerHelper::Detach() {
  // Runs from OnDestroy; the area may be gone by the time the destructor runs, which the
  // subscriptions allow for.
  _enter.Reset();
  _exit.Reset();
  _area = nullptr;
}

}  // namespace zk
