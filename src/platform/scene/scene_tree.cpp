// Frame phases of the scene tree and the deferred destroy queue.
#include "platform/scene/scene_tree.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"

namespace zk {
namespace {
SceneTree* g_current = nullptr;
constexpr float kDelayEpsilon = 1e-4f;
}  // namespace

SceneTree::SceneTree() : _tweens(std::make_unique<TweenEngine>()) {
  _previous = g_current;
  g_current = this;
  _root = std::make_unique<Node>("Root");
  Node::Internal::AwakenRoot(*_root);
}

SceneTree::~SceneTree() {
  // The tree stays current while its nodes go, so they can leave the queues.
  SceneTree* outer = g_current;
  g_current = this;
  Node::Internal::Teardown(*_root);
  _root.reset();
  _routines.StopEverything();
  _tweens->KillAll();
  _destroyQueue.clear();
  _delayed.clear();
  g_current = outer == this ? _previous : outer;
}

SceneTree* SceneTree::Current() {
  return g_current;
}

void SceneTree::BeginFrame(float dt) {
  _dt = std::max(0.f, dt) * _timeScale;
  _time += _dt;
  ++_frame;
  _routines.SetFrame(_frame);
  OnFrameBegin.Raise();
}

void SceneTree::CollectActive(std::vector<Node*>& out) {
  out.clear();
  // Pre-order, descending only into active nodes.
  std::vector<Node*> stack{_root.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->ActiveSelf() || n->IsDestroyed()) continue;
    out.push_back(n);
    const auto& kids = n->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
  }
}

void SceneTree::StartPhase() {
  // Nodes created by a Start() wait for the next frame's start phase.
  CollectActive(_scratch);
  std::vector<Node*> nodes;
  for (Node* n : _scratch) {
    if (Node::Internal::NeedsStart(*n)) nodes.push_back(n);
  }
  for (Node* n : nodes) {
    if (Node::Internal::NeedsStart(*n) && Node::Internal::Live(*n)) Node::Internal::RunStart(*n);
  }
}

void SceneTree::UpdatePhase() {
  // Nodes are freed only in the destroy phase, so the snapshot stays valid; nodes added
  // during an Update start next frame.
  std::vector<Node*> nodes;
  CollectActive(nodes);
  for (Node* n : nodes) {
    if (Node::Internal::IsUpdatable(*n)) n->Update(_dt);
  }
}

void SceneTree::RoutinePhase() {
  _routines.ResumeFrame(_dt);
}

void SceneTree::AnimationPhase() {
  _tweens->Advance(_dt);
  ++_animatorsIterating;
  const size_t count = _animators.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = _animators[i];
    if (a && a->ActiveInHierarchy() && !a->IsDestroyed()) a->Advance(_dt);
  }
  --_animatorsIterating;
  if (_animatorsIterating == 0) std::erase(_animators, nullptr);
}

void SceneTree::DestroyPhase() {
  // Delayed destroys count the frames after the one in which they were asked for.
  for (size_t i = 0; i < _delayed.size();) {
    Delayed& d = _delayed[i];
    float& delay = Node::Internal::DestroyDelay(*d.node);
    if (d.frame < _frame) delay -= _dt;
    if (delay <= kDelayEpsilon) {
      Node* n = d.node;
      delay = -1;
      _delayed.erase(_delayed.begin() + static_cast<long>(i));
      if (!n->IsDestroyed()) {
        Node::Internal::MarkDestroyRequested(*n);
        _destroyQueue.push_back(n);
      }
    } else {
      ++i;
    }
  }
  // OnDestroy may ask for more destruction; it happens in this same phase.
  while (!_destroyQueue.empty()) {
    Node* n = _destroyQueue.front();
    _destroyQueue.erase(_destroyQueue.begin());
    // A node under another doomed node goes with it.
    bool ancestorDoomed = false;
    for (Node* p = n->Parent(); p; p = p->Parent()) {
      if (p->IsDestroyed()) {
        ancestorDoomed =
            std::find(_destroyQueue.begin(), _destroyQueue.end(), p) != _destroyQueue.end();
        if (ancestorDoomed) break;
      }
    }
    if (ancestorDoomed) continue;
    Node::Internal::DestroyNow(*n);  // frees n; Forget() drops its descendants from the queue
  }
}

void SceneTree::EndOfFramePhase() {
  _routines.ResumeEndOfFrame();
}

void SceneTree::Step(float dt) {
  BeginFrame(dt);
  StartPhase();
  UpdatePhase();
  RoutinePhase();
  AnimationPhase();
  DestroyPhase();
  EndOfFramePhase();
}

void SceneTree::QueueDestroy(Node* node) {
  if (!node) return;
  if (std::find(_destroyQueue.begin(), _destroyQueue.end(), node) == _destroyQueue.end()) {
    _destroyQueue.push_back(node);
  }
  std::erase_if(_delayed, [node](const Delayed& d) { return d.node == node; });
}

void SceneTree::QueueDelayedDestroy(Node* node) {
  if (!node) return;
  for (auto& d : _delayed) {
    if (d.node == node) return;
  }
  _delayed.push_back({node, _frame});
}

void SceneTree::Forget(Node* node) {
  std::erase(_destroyQueue, node);
  std::erase_if(_delayed, [node](const Delayed& d) { return d.node == node; });
  _routines.StopAll(node);
  if (_tweens) _tweens->KillFor(node);
  if (OnNodeFreed.HasListeners()) OnNodeFreed.Raise(node);
}

void SceneTree::RegisterAnimator(Animator* animator) {
  if (std::find(_animators.begin(), _animators.end(), animator) == _animators.end()) {
    _animators.push_back(animator);
  }
}

void SceneTree::UnregisterAnimator(Animator* animator) {
  for (auto& a : _animators) {
    if (a == animator) a = nullptr;
  }
  if (_animatorsIterating == 0) std::erase(_animators, nullptr);
}

}  // namespace zk
