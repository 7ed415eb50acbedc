// Scene tree node: hierarchy, transform, activity and lifecycle hooks.
//
// A node is "in the hierarchy" when its chain of parents ends at an awake root (the scene
// tree's root). A subtree built detached (a screen's factory) wakes its nodes as they are
// attached but enables them only when the subtree joins the tree.
#include "platform/scene/node.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_tree.h"

namespace zk {

namespace {
// Incremented before use, so the first node gets id 1 and 0 is not handed out at the start.
std::atomic<uint64_t> g_lastNodeId{0};
}  // namespace

Node::Node(std::string name) : _name(std::move(name)), _id(++g_lastNodeId) {}

Node::~Node() {
  _life.reset();  // handles to this node are invalid from here on
  if (SceneTree* tree = SceneTree::Current()) tree->Forget(this);
}

// The token is created on first request, so nodes nobody watches allocate nothing. Holders get a
// weak pointer, which expires when the destructor drops _life.
std::weak_ptr<const void> Node::LifeToken() const {
  if (!_life) _life = std::make_shared<const char>(0);
  return _life;
}

Node* Node::Attach(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  Node* c = child.get();
  for (Node* p = this; p; p = p->_parent) {
    if (p == c) {
      Log("cannot attach " + c->_name + " under its own descendant " + _name);
      return nullptr;
    }
  }
  c->_parent = this;
  _children.push_back(std::move(child));
  // Awake runs once in a node's life, and only after the parent link and the child list are set,
  // so the hook can already use both.
  if (!c->_awoken) {
    c->_awoken = true;
    c->Awake();
  }
  // Awake may have moved the child elsewhere, in which case SetParent has dealt with its activity.
  // Under a detached root EnableSubtree returns at once.
  if (c->_parent == this) Internal::EnableSubtree(*c);
  return c;
}

// Needs a current parent whose list holds this node; SetParent checks that first. The pointer is
// moved out before the erase, so erasing drops an empty slot and not the node. The node becomes
// the new parent's last child.
void Node::SetParentInternal(Node* parent) {
  Node* old = _parent;
  auto it = std::find_if(old->_children.begin(), old->_children.end(),
                         [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  old->_children.erase(it);
  _parent = parent;
  parent->_children.push_back(std::move(self));
}

void Node::SetParent(Node* parent) {
  if (parent == _parent || !parent) return;
  if (!_parent) {
    Log("cannot move " + _name + ": it has no parent that owns it");
    return;
  }
  for (Node* p = parent; p; p = p->_parent) {
    if (p == this) {
      Log("cannot move " + _name + " under its own descendant " + parent->_name);
      return;
    }
  }
  // Taken before the move and compared afterwards: going from one active parent to another calls
  // neither OnEnable nor OnDisable. The local transform is kept, so the world position may change.
  bool was = ActiveInHierarchy();
  SetParentInternal(parent);
  PropagateActive(was);
}

// "a/b" looks for a direct child "a", then for "b" among its children. Among equal names the first
// wins and there is no backtracking: if the first "a" lacks a "b", the result is null even if a
// second "a" has one.
Node* Node::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Node* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Node* next = nullptr;
    for (const auto& c : cur->_children) {
      if (c->_name == part) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Node*>(cur);
}

int Node::SiblingIndex() const {
  if (!_parent) return 0;
  const auto& v = _parent->_children;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& v = _parent->_children;
  int from = SiblingIndex();
  // Out-of-range indices go to the nearest end: -1 becomes 0.
  int to = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
  if (from == to) return;
  // The other children keep their order. In A B C D, moving A to index 2 gives B C A D, and moving
  // D to index 1 gives A D B C.
  if (from < to) {
    std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
  } else {
    std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
  }
}

void Node::SetAsLastSibling() {
  if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()) - 1);
}

Node* Node::Root() {
  Node* n = this;
  while (n->_parent) n = n->_parent;
  return n;
}

Affine2 Node::LocalMatrix() const {
  return Affine2::TRS(localPosition.xy(), localRotation, {localScale.x, localScale.y});
}

Affine2 Node::WorldMatrix() const {
  Affine2 m = LocalMatrix();
  // Each ancestor is applied on the left, nearest first. Nothing is cached, so the cost grows with
  // the depth of the node.
  for (const Node* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
  return m;
}

// Depth is a plain sum along the chain, untouched by scale or rotation: z 5 under parents at 2 and
// 1 gives 8.
Vec3 Node::WorldPosition() const {
  float z = 0;
  for (const Node* p = this; p; p = p->_parent) z += p->localPosition.z;
  Affine2 parent = _parent ? _parent->WorldMatrix() : Affine2::Identity();
  return Vec3(parent.Apply(localPosition.xy()), z);
}

void Node::SetWorldPosition(Vec3 p) {
  if (!_parent) {
    localPosition = p;
    return;
  }
  Vec3 parentWorld = _parent->WorldPosition();
  // Undoes the parent's transform: under an unrotated parent at x 10 with scale 2, world x 30
  // becomes local x 10.
  Vec2 local = _parent->WorldMatrix().Inverse().Apply(p.xy());
  localPosition = Vec3(local, p.z - parentWorld.z);
}

bool Node::ActiveInHierarchy() const {
  const Node* n = this;
  for (; n; n = n->_parent) {
    if (!n->_activeSelf) return false;
    if (!n->_parent) break;
  }
  // The loop stops on the root, whose _awoken tells a live tree from a subtree still being built
  // detached.
  return n && n->_awoken;
}

void Node::SetActive(bool active) {
  if (_activeSelf == active) return;
  bool was = ActiveInHierarchy();
  _activeSelf = active;
  PropagateActive(was);
}

// Acts only on a change of the effective state, so SetActive under an inactive parent just stores
// the flag.
void Node::PropagateActive(bool wasActive) {
  bool now = ActiveInHierarchy();
  if (now && !wasActive) Internal::EnableSubtree(*this);
  if (!now && wasActive) Internal::DisableSubtree(*this);
}

void Node::Destroy(float delay) {
  if (_destroyRequested) return;
  if (!_parent) {
    Log("cannot destroy " + _name + ": a node without a parent is not owned by the tree");
    return;
  }
  SceneTree* tree = SceneTree::Current();
  if (delay > 0) {
    // The shortest delay wins: 5 s then 2 s gives 2, and so does 2 s then 5 s. A negative
    // _destroyDelay means none is pending. _destroyRequested stays unset here, so a later Destroy
    // without delay still goes through.
    _destroyDelay = _destroyDelay >= 0 ? std::min(_destroyDelay, delay) : delay;
    if (tree) tree->QueueDelayedDestroy(this);
    return;
  }
  _destroyRequested = true;
  if (tree) tree->QueueDestroy(this);
}

RoutineHandle Node::StartRoutine(Routine routine) {
  SceneTree* tree = SceneTree::Current();
  if (!tree) {
    Log("routine of " + _name + " not started: there is no scene tree");
    return 0;
  }
  if (!ActiveInHierarchy()) {
    Log("routine of " + _name + " not started: the node is inactive");
    return 0;
  }
  return tree->Routines().Start(this, std::move(routine));
}

void Node::StopRoutine(RoutineHandle handle) {
  if (SceneTree* tree = SceneTree::Current()) tree->Routines().Stop(handle);
}

void Node::StopAllRoutines() {
  if (SceneTree* tree = SceneTree::Current()) tree->Routines().StopAll(this);
}

Space Node::EffectiveSpace() const {
  for (const Node* n = this; n; n = n->_parent) {
    if (n->space != Space::Inherit) return n->space;
  }
  return Space::World;
}

// --- bookkeeping for the scene tree

void Node::Internal::RunStart(Node& n) {
  n._started = true;
  n.Start();
}

void Node::Internal::AwakenRoot(Node& n) {
  if (!n._awoken) {
    n._awoken = true;
    n.Awake();
  }
  EnableSubtree(n);
}

void Node::Internal::EnableSubtree(Node& n) {
  if (!n.ActiveInHierarchy()) return;
  if (n._awoken && !n._enabledCalled) {
    // _enabledCalled pairs the hooks: OnEnable cannot repeat until DisableSubtree has cleared it.
    n._enabledCalled = true;
    n.OnEnable();
  }
  // By index: OnEnable may add children (they enable themselves when attached).
  for (size_t i = 0; i < n._children.size(); ++i) {
    // A hook may have switched this node off during the loop; the remaining children must then
    // stay disabled.
    if (!n.ActiveInHierarchy()) return;
    EnableSubtree(*n._children[i]);
  }
}

void Node::Internal::DisableSubtree(Node& n) {
  n.StopAllRoutines();
  if (n._enabledCalled) {
    n._enabledCalled = false;
    n.OnDisable();
  }
  for (size_t i = 0; i < n._children.size(); ++i) DisableSubtree(*n._children[i]);
}

void Node::Internal::CallOnDestroy(Node& n) {
  // Children come first, so a parent's OnDestroy runs while its children still exist but have had
  // theirs.
  for (size_t i = 0; i < n._children.size(); ++i) CallOnDestroy(*n._children[i]);
  if (n._awoken) n.OnDestroy();
}

void Node::Internal::DestroyNow(Node& n) {
  if (!n._parent) return;
  n._destroyRequested = true;
  // Both hook passes run while the subtree is still attached, so hooks can reach parents and
  // siblings.
  DisableSubtree(n);
  CallOnDestroy(n);
  Node* parent = n._parent;
  if (!parent) return;
  auto& siblings = parent->_children;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&n](const std::unique_ptr<Node>& c) { return c.get() == &n; });
  if (it == siblings.end()) return;
  // Taken out of the list before it is deleted, so code run by the destructors does not meet a
  // half-destroyed sibling there.
  std::unique_ptr<Node> doomed = std::move(*it);
  siblings.erase(it);
  doomed.reset();
}

void Node::Internal::Teardown(Node& n) {
  DisableSubtree(n);
  CallOnDestroy(n);
}

// --- sorting layers

namespace {
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
}  // namespace

int SortingLayer(std::string_view name) {
  auto& layers = Layers();
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i] == name) return static_cast<int>(i);
  }
  layers.emplace_back(name);
  return static_cast<int>(layers.size() - 1);
}

// Indices handed out earlier can change: if "Fx" was met first it had 1, and registering "UI",
// "Fx" makes it 2. "Default" keeps 0, and repeated names count once.
void RegisterSortingLayers(const std::vector<std::string>& namesInOrder) {
  std::vector<std::string> next{"Default"};
  for (const auto& name : namesInOrder) {
    if (std::find(next.begin(), next.end(), name) == next.end()) next.push_back(name);
  }
  // Layers met before keep existing, after the registered ones.
  for (const auto& name : Layers()) {
    if (std::find(next.begin(), next.end(), name) == next.end()) next.push_back(name);
  }
  Layers() = std::move(next);
}

}  // namespace zk
