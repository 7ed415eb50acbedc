// Scene tree node: name, local transform, children, active flag, lifecycle hooks, routines,
// and the drawing hook. Game objects derive from Node.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace zk {

class Routine;
struct DrawContext;
class Canvas;
class DrawScope;

// Identifies a running routine of a node; 0 = none.
using RoutineHandle = uint64_t;

// Which coordinate system a node's drawing is in: the world (camera, world units) or an
// interface canvas (reference pixels of the 1080 x 1920 portrait canvas, origin at its
// centre, y up). A node inherits the space of its nearest ancestor that sets one.
enum class Space : uint8_t { Inherit, World, Canvas };

class Node {
 public:
  explicit Node(std::string name = "Node");
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // Unique over the run (never reused, unlike an address); 0 is no node.
  uint64_t Id() const { return _id; }
  // Expires when the node is destroyed; NodeHandle (node_handle.h) checks it.
  std::weak_ptr<const void> LifeToken() const;

  // --- hierarchy. Children are owned; pointers to descendants stay valid until they are
  // destroyed (end of the frame in which Destroy() was called or its delay ran out).
  Node* Parent() const { return _parent; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
  // Constructs T(args...) as the last child. Awake() runs at once, then OnEnable() when the
  // child is active in the hierarchy; Start() runs before its first Update().
  template <class T, class... Args>
  T* AddChild(Args&&... args) {
    static_assert(std::is_base_of_v<Node, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Node* Attach(std::unique_ptr<Node> child);
  // Moves this node under another parent (keeping its local transform).
  void SetParent(Node* parent);
  // Descendant by path "a/b/c" (names), or nullptr.
  Node* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // The tree's root (the node with no parent).
  Node* Root();

  // --- transform (local, relative to the parent). Rotation in degrees, counter-clockwise,
  // about the screen normal.
  Vec3 localPosition;
  float localRotation = 0;
  Vec3 localScale{1, 1, 1};
  Affine2 LocalMatrix() const;
  Affine2 WorldMatrix() const;  // parent chain up to the root (space boundaries included)
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);

  // --- activity
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);  // runs OnEnable / OnDisable on every node whose state changes

  // --- lifecycle hooks
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update(float /*dt*/) {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Destroys this node and its subtree at the end of the frame in which `delay` seconds
  // have passed (0 = this frame). OnDestroy runs on every node of the subtree, children first.
  void Destroy(float delay = 0);
  bool IsDestroyed() const { return _destroyRequested; }
  bool HasStarted() const { return _started; }

  // --- routines (see routine.h). A routine stops when its node is destroyed or becomes
  // inactive, or through StopRoutine.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // --- drawing. Drawable nodes override Draw; the render pass calls it with the node's
  // transform to target pixels. World drawables sort by (sortingLayer, sortingOrder) and
  // then hierarchy order; canvas drawables draw in hierarchy order.
  virtual bool IsDrawable() const { return false; }
  virtual void Draw(DrawContext& /*ctx*/) const {}
  // The render pass's cheap type checks (no dynamic_cast per node and frame).
  virtual const Canvas* AsCanvas() const { return nullptr; }
  virtual const DrawScope* AsDrawScope() const { return nullptr; }
  int sortingLayer = 0;  // index from SortingLayer(name)
  int sortingOrder = 0;
  Space space = Space::Inherit;
  Space EffectiveSpace() const;

  // --- bookkeeping used by the scene tree
  struct Internal;

 private:
  friend struct Internal;
  void SetParentInternal(Node* parent);
  void PropagateActive(bool wasActive);

  std::string _name;
  const uint64_t _id;
  mutable std::shared_ptr<const char> _life;  // made on the first LifeToken()
  Node* _parent = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  bool _activeSelf = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable not since
  bool _destroyRequested = false;
  float _destroyDelay = -1;  // >= 0 while a delayed destroy is pending
};

// Index of a named sorting layer; layers draw in the order of their first registration,
// "Default" first. Registering is implicit on first use; RegisterSortingLayers fixes order.
int SortingLayer(std::string_view name);
void RegisterSortingLayers(const std::vector<std::string>& namesInOrder);

}  // namespace zk
