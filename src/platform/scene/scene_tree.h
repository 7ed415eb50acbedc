// SceneTree: owns the root node and runs the frame phases (start, update, routines,
// tweens and animators, destroy queue) with the frame clock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace zk {

class Animator;
class TweenEngine;

class SceneTree {
 public:
  // Becomes the current tree until destroyed (the previous current tree comes back then).
  SceneTree();
  // Runs OnDisable and OnDestroy (children first) on every node, then frees them.
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  static SceneTree* Current();

  Node& Root() { return *_root; }
  RoutineScheduler& Routines() { return _routines; }
  TweenEngine& Tweens() { return *_tweens; }

  // --- one frame. Step(dt) runs every phase in this order; the host calls them one by one
  // to put input before StartPhase and physics between AnimationPhase and DestroyPhase.
  void BeginFrame(float dt);  // advances the clock, then raises OnFrameBegin
  void StartPhase();          // Start() of active nodes that have not started
  void UpdatePhase();         // Update(dt) of active started nodes, in hierarchy order
  void RoutinePhase();        // resumes routines whose waits are over
  void AnimationPhase();      // advances tweens, then animators
  void DestroyPhase();        // counts down delayed destroys, destroys the queue
  void EndOfFramePhase();     // resumes routines waiting for the end of the frame
  void Step(float dt);

  // --- clock (seconds). Time() sums the scaled dts of every BeginFrame.
  double Time() const { return _time; }
  uint64_t FrameCount() const { return _frame; }
  float DeltaTime() const { return _dt; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }

  // Raised at the start of each frame, after the clock advanced (screens load here).
  Event<> OnFrameBegin;
  // Raised for every node of this tree's time being freed, from the node's destructor:
  // listeners only note the pointer (the node is half gone).
  Event<Node*> OnNodeFreed;

  // --- used by Node and Animator
  void QueueDestroy(Node* node);
  void QueueDelayedDestroy(Node* node);
  // A node is being freed: drop it from the queues, stop its routines, kill its tweens.
  void Forget(Node* node);
  void RegisterAnimator(Animator* animator);
  void UnregisterAnimator(Animator* animator);

 private:
  void CollectActive(std::vector<Node*>& out);

  std::unique_ptr<Node> _root;
  RoutineScheduler _routines;
  std::unique_ptr<TweenEngine> _tweens;
  std::vector<Animator*> _animators;
  int _animatorsIterating = 0;
  std::vector<Node*> _destroyQueue;
  struct Delayed {
    Node* node;
    uint64_t frame;  // frame in which the delay was set: counting starts after it
  };
  std::vector<Delayed> _delayed;
  std::vector<Node*> _scratch;
  SceneTree* _previous = nullptr;
  double _time = 0;
  uint64_t _frame = 0;
  float _dt = 0;
  float _timeScale = 1;
};

// Node bookkeeping reached by the scene tree (implemented with Node).
struct Node::Internal {
  static bool NeedsStart(const Node& n) { return !n._started && !n._destroyRequested; }
  static void RunStart(Node& n);
  static bool IsUpdatable(const Node& n) { return n._started && Live(n); }
  // Active in the hierarchy with no node on the way up waiting to be destroyed.
  static bool Live(const Node& n) {
    for (const Node* p = &n; p; p = p->_parent) {
      if (!p->_activeSelf || p->_destroyRequested) return false;
      if (!p->_parent) return p->_awoken;
    }
    return false;
  }
  static float& DestroyDelay(Node& n) { return n._destroyDelay; }
  static void MarkDestroyRequested(Node& n) { n._destroyRequested = true; }
  // Awake + OnEnable for the tree's own root.
  static void AwakenRoot(Node& n);
  // OnDisable, OnDestroy children first, then frees the node (detached from its parent).
  static void DestroyNow(Node& n);
  // OnDisable and OnDestroy of the whole subtree without freeing it (tree teardown).
  static void Teardown(Node& n);
  // OnEnable on every awake node of the subtree that is now active in the hierarchy.
  static void EnableSubtree(Node& n);
  // Stops routines and runs OnDisable on every enabled node of the subtree.
  static void DisableSubtree(Node& n);
  static void CallOnDestroy(Node& n);
};

}  // namespace zk
