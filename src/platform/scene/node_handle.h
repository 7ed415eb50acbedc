// NodeHandle: a weak reference to a node (its id and a validity check) that is safe to keep
// across frames.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/node.h"

namespace zk {

// Get() gives the node while it exists and nullptr once it has been destroyed, so a
// handle kept past a node's life never dangles. Two handles are equal when they refer to
// the same node (by id: a new node at a destroyed one's address is another node).
template <class T>
class NodeHandle {
 public:
  NodeHandle() = default;
  NodeHandle(T* node)  // NOLINT(google-explicit-constructor): a pointer becomes a handle
      : _node(node), _id(node ? node->Id() : 0) {
    if (node) _life = node->LifeToken();
  }

  T* Get() const { return _node && !_life.expired() ? _node : nullptr; }
  bool IsValid() const { return Get() != nullptr; }
  explicit operator bool() const { return IsValid(); }
  T* operator->() const { return Get(); }
  // The id of the node it was made from (kept after the node is gone); 0 for none.
  uint64_t Id() const { return _id; }
  // Refers to `node`, and that node still exists.
  bool Is(const Node* node) const { return node && node->Id() == _id && IsValid(); }
  void Reset() { *this = NodeHandle(); }

  bool operator==(const NodeHandle& o) const { return _id == o._id; }

 private:
  T* _node = nullptr;
  uint64_t _id = 0;
  std::weak_ptr<const void> _life;
};

}  // namespace zk
