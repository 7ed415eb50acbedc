// Animator: named states that start tweens, fire key-frame events and move on by triggers.
//
//   auto* anim = panel->AddChild<Animator>();
//   anim->AddState("AlertCanvas_Show", 0.35f, [panel] { tween::ScaleTo(panel, 1, 0.35f); })
//       .events.push_back({0.35f, [this] { DidFinishShow(); }});
//   anim->AddState("AlertCanvas_Hide", 0.25f, [panel] { tween::ScaleTo(panel, 0, 0.25f); });
//   anim->AddTransition(Animator::kAnyState, "Hide", "AlertCanvas_Hide");
//   anim->Play("AlertCanvas_Show");  ...  anim->SetTrigger("Hide");
//
// Entering a state kills the tweens the previous state started (those created by its enter
// builder and by its key-frame events). The animator advances in the tween phase while it is
// active in the hierarchy.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/node.h"
#include "platform/scene/tween.h"

namespace zk {

class Animator : public Node {
 public:
  static constexpr const char* kAnyState = "any";

  struct KeyFrameEvent {
    float time = 0;  // seconds from the state's start
    std::function<void()> fn;
  };

  struct State {
    std::string name;
    float length = 0;             // seconds (the clip length)
    std::function<void()> enter;  // starts the state's tweens
    bool loop = false;            // time wraps at length; events fire again each pass
    std::vector<KeyFrameEvent> events;
    std::string next;  // entered when a non-looping state ends ("" = stay at the end)
  };

  explicit Animator(std::string name = "Animator");
  ~Animator() override;

  State& AddState(std::string name, float length, std::function<void()> enter = {},
                  bool loop = false);
  State* FindState(const std::string& name);
  // Adds a key-frame event to a state (each fires once per pass, also when one large step
  // jumps past its time).
  Animator& AddEvent(const std::string& state, float time, std::function<void()> fn);
  // `from` is a state name or kAnyState.
  Animator& AddTransition(std::string from, std::string trigger, std::string to);
  // Entered when the animator starts (or at once, if it already started) unless a state
  // has been played.
  void SetDefaultState(std::string name);

  // Enters a state now (again, if it is the current one). Unknown names are logged.
  void Play(const std::string& state);
  // Triggers stay set until a transition takes them or they are reset.
  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  bool IsTriggerSet(const std::string& trigger) const;

  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
  float CurrentClipLength() const;
  // Passes played of the current state (1 = one full pass; a finished state stays at 1).
  float NormalizedTime() const;
  float StateTime() const { return _time; }  // seconds into the current pass

  // Raised with the state's name whenever a state is entered.
  Event<const std::string&> OnStateEntered;

  // Moves the current state on by dt (called by the scene tree).
  void Advance(float dt);

 protected:
  void Start() override;

 private:
  struct Transition {
    std::string from, trigger, to;
  };
  void Enter(State& state, float carry);
  // Runs fn with tween capture into the current state's list.
  void Captured(const std::function<void()>& fn);
  // Fires the events of this pass due by `to`. Returns false if a callback left the state.
  bool FireEvents(float to);
  bool TryTransitions();
  void KillStateTweens();

  std::vector<State> _states;
  std::vector<Transition> _transitions;
  std::vector<std::string> _triggers;
  std::string _default;
  int _current = -1;
  float _time = 0;
  int _passes = 0;
  bool _ended = false;
  std::vector<bool> _fired;  // events of the current pass that have fired
  uint64_t _generation = 0;
  int _depth = 0;  // nested entries (a state entering another at once)
  std::vector<TweenPtr> _stateTweens;
};

}  // namespace zk
