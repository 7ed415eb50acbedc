// ScreenManager: screens built by name from registered factories, loaded additively under
// the tree's root and unloaded by name, each a frame later, with notifications.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/node.h"

namespace zk {

class SceneTree;

class ScreenManager {
 public:
  using Factory = std::function<std::unique_ptr<Node>()>;

  // Works on `tree`, which must outlive it. Becomes the current manager while it lives.
  explicit ScreenManager(SceneTree& tree);
  ~ScreenManager();
  ScreenManager(const ScreenManager&) = delete;
  ScreenManager& operator=(const ScreenManager&) = delete;

  static ScreenManager* Current();

  // A later registration under the same name replaces the factory.
  void Register(std::string name, Factory factory);
  bool IsRegistered(const std::string& name) const;

  // At the start of the next frame: builds the screen, names its root node after it,
  // attaches it under the tree's root (Awake, OnEnable; Start in that frame), then raises
  // OnScreenLoaded(name). An unregistered name logs "screen NAME is not available" and does
  // nothing. A screen may be loaded more than once; each load adds a copy.
  void LoadAdditive(const std::string& name);
  // At the start of the next frame: frees the oldest loaded copy of the screen (OnDisable,
  // OnDestroy, its routines and tweens stop), then raises OnScreenUnloaded(name).
  void Unload(const std::string& name);

  bool IsLoaded(const std::string& name) const;
  std::vector<std::string> LoadedScreens() const;   // in load order
  Node* ScreenRoot(const std::string& name) const;  // oldest loaded copy, or nullptr
  bool HasPendingWork() const { return !_requests.empty(); }

  Event<const std::string&> OnScreenLoaded;
  Event<const std::string&> OnScreenUnloaded;

 private:
  struct Request {
    bool load;
    std::string name;
    uint64_t frame;  // frame in which it was asked for: it runs in a later one
  };
  struct Loaded {
    std::string name;
    Node* root;
  };
  void Process();
  void DoLoad(const std::string& name);
  void DoUnload(const std::string& name);
  void NodeFreed(Node* node);
  bool PendingLoad(const std::string& name) const;

  SceneTree& _tree;
  std::unordered_map<std::string, Factory> _factories;
  std::vector<Request> _requests;
  std::vector<Loaded> _loaded;
  std::vector<std::string> _vanished;  // freed by someone else: reported next frame
  Subscription _frame;
  Subscription _freed;
  Node* _unloading = nullptr;
  ScreenManager* _previous = nullptr;
};

}  // namespace zk
