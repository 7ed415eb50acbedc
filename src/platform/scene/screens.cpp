// Screen loading and unloading, processed at the start of each frame.
#include "platform/scene/screens.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"

namespace zk {
namespace {
// Turns load and unload requests into scene changes at the start of a later frame. Requests are
// only queued, stamped with the current frame number; the tree's OnFrameBegin event then drives
// Process, which builds roots from the registered factories and attaches them, or destroys them,
// and raises the notifications. The OnNodeFreed event catches roots that were freed by other
// means, so that their entries leave the list of loaded screens too.
ScreenManager* g_current = nullptr;
}  // namespace

ScreenManager::ScreenManager(SceneTree& tree) : _tree(tree) {
  _previous = g_current;
  g_current = this;
  _frame = _tree.OnFrameBegin.SubscribeScoped([this] { Process(); });
  _freed = _tree.OnNodeFreed.SubscribeScoped([this](Node* n) { NodeFreed(n); });
}

ScreenManager::~ScreenManager() {
  _frame.Reset();
  _freed.Reset();
  if (g_current == this) g_current = _previous;
}

ScreenManager* ScreenManager::Current() {
  return g_current;
}

void ScreenManager::Register(std::string name, Factory factory) {
  _factories[std::move(name)] = std::move(factory);
}

bool ScreenManager::IsRegistered(const std::string& name) const {
  auto it = _factories.find(name);
  return it != _factories.end() && it->second;
}

void ScreenManager::LoadAdditive(const std::string& name) {
  if (!IsRegistered(name)) {
    Log("screen " + name + " is not available");
    return;
  }
  _requests.push_back({true, name, _tree.FrameCount()});
}

void ScreenManager::Unload(const std::string& name) {
  // A load still in the queue is enough: requests run in the order they were made, so a load
  // followed by an unload in the same frame works.
  if (!IsLoaded(name) && !PendingLoad(name)) {
    Log("screen " + name + " is not loaded");
    return;
  }
  _requests.push_back({false, name, _tree.FrameCount()});
}

bool ScreenManager::PendingLoad(const std::string& name) const {
  return std::any_of(_requests.begin(), _requests.end(),
                     [&](const Request& r) { return r.load && r.name == name; });
}

bool ScreenManager::IsLoaded(const std::string& name) const {
  return std::any_of(_loaded.begin(), _loaded.end(),
                     [&](const Loaded& l) { return l.name == name; });
}

std::vector<std::string> ScreenManager::LoadedScreens() const {
  std::vector<std::string> names;
  for (const auto& l : _loaded) names.push_back(l.name);
  return names;
}

Node* ScreenManager::ScreenRoot(const std::string& name) const {
  for (const auto& l : _loaded) {
    if (l.name == name) return l.root;
  }
  return nullptr;
}

void ScreenManager::Process() {
  // Taken out before raising, so that names added while the listeners run go into the next frame's
  // batch.
  std::vector<std::string> vanished = std::move(_vanished);
  _vanished.clear();
  for (const auto& name : vanished) OnScreenUnloaded.Raise(name);
  // Requests made while these run (by the notifications) wait for the next frame.
  const uint64_t frame = _tree.FrameCount();
  std::vector<Request> due;
  std::vector<Request> later;
  // The frame counter has already advanced here: a request made during frame 7 is due in frame 8,
  // while one made by a listener in frame 8 is stamped 8 and stays for frame 9.
  for (auto& r : _requests) (r.frame < frame ? due : later).push_back(std::move(r));
  // Set before the due requests run, because their listeners may append to _requests.
  _requests = std::move(later);
  for (const auto& r : due) {
    if (r.load) {
      DoLoad(r.name);
    } else {
      DoUnload(r.name);
    }
  }
}

void ScreenManager::DoLoad(const std::string& name) {
  auto it = _factories.find(name);
  // Checked again, since an empty factory may have been registered under the name after the
  // request.
  if (it == _factories.end() || !it->second) {
    Log("screen " + name + " is not available");
    return;
  }
  std::unique_ptr<Node> root;
  try {
    root = it->second();
  } catch (const std::exception& e) {
    Log("screen " + name + " could not be built: " + e.what());
    return;
  }
  if (!root) {
    Log("screen " + name + " could not be built");
    return;
  }
  root->SetName(name);
  Node* attached = root.get();
  // Listed before attaching, so that IsLoaded and ScreenRoot already find the screen during its
  // Awake and OnEnable.
  _loaded.push_back({name, attached});
  _tree.Root().Attach(std::move(root));
  OnScreenLoaded.Raise(name);
}

void ScreenManager::DoUnload(const std::string& name) {
  auto it =
      std::find_if(_loaded.begin(), _loaded.end(), [&](const Loaded& l) { return l.name == name; });
  if (it == _loaded.end()) {
    Log("screen " + name + " is not loaded");
    return;
  }
  Node* root = it->root;
  // The entry goes first: while OnDestroy runs, this copy no longer counts as loaded.
  _loaded.erase(it);
  if (root) {
    _unloading = root;
    Node::Internal::DestroyNow(*root);
    _unloading = nullptr;
  }
  OnScreenUnloaded.Raise(name);
}

void ScreenManager::NodeFreed(Node* node) {
  // DoUnload raises OnScreenUnloaded for this root itself.
  if (node == _unloading) return;
  for (auto it = _loaded.begin(); it != _loaded.end(); ++it) {
    if (it->root == node) {
      // Destroyed by game code rather than unloaded: it is gone all the same.
      _vanished.push_back(it->name);
      _loaded.erase(it);
      return;
    }
  }
}

}  // namespace zk
