// TriggerHelper: forwards the contacts of the trigger area it sits on to its owner.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/scene/node.h"

namespace zk {

class TriggerArea;

class TriggerHelper : public Node {
 public:
  // `area` is the area it listens to; the helper lets go of it when destroyed (OnDestroy).
  explicit TriggerHelper(TriggerArea* area, std::string name = "TriggerHelper");
  ~TriggerHelper() override;

  Event<TriggerArea*> OnEnter;  // another area started touching
  Event<TriggerArea*> OnExit;   // another area stopped touching

  TriggerArea* Area() const { return _area; }

  void OnDestroy() override;

 private:
  void Detach();
  TriggerArea* _area;
  Subscription _enter, _exit;
};

}  // namespace zk
