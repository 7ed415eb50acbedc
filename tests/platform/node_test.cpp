// Node lifecycle order, activity, deferred and delayed destruction, safe tree edits, and
// weak handles to nodes.
#include "platform/scene/node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/node_handle.h"
#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Records every hook into a shared journal as "name:Hook".
class Probe : public Node {
 public:
  Probe(std::string name, std::vector<std::string>* journal)
      : Node(std::move(name)), _journal(journal) {}
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update(float) override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  std::function<void(Probe&)> onUpdate;

 private:
  void Note(const char* hook) { _journal->push_back(Name() + ":" + hook); }
  std::vector<std::string>* _journal;
};

TEST(Node, LifecycleOrderAcrossFrames) {
  std::vector<std::string> j;  // outlives the tree: teardown still writes to it
  SceneTree tree;
  auto* a = tree.Root().AddChild<Probe>("a", &j);
  EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  j.clear();
  // A child added during Update starts and updates only in the next frame.
  a->onUpdate = [&j](Probe& self) {
    if (!self.Find("b")) self.AddChild<Probe>("b", &j);
  };
  tree.Step(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"a:Start", "a:Update", "b:Awake", "b:OnEnable"}));
  j.clear();
  tree.Step(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"b:Start", "a:Update", "b:Update"}));
  j.clear();
  a->Destroy();
  EXPECT_TRUE(a->IsDestroyed());
  EXPECT_EQ(tree.Root().Children().size(), 1u);  // deferred to the end of the frame
  tree.Step(kFrame);
  // Destroyed nodes do not update; OnDisable first, then OnDestroy children first.
  EXPECT_EQ(j,
            (std::vector<std::string>{"a:OnDisable", "b:OnDisable", "b:OnDestroy", "a:OnDestroy"}));
  EXPECT_TRUE(tree.Root().Children().empty());
}

TEST(Node, DetachedSubtreeEnablesWhenJoiningTheTree) {
  std::vector<std::string> j;  // outlives the tree: teardown still writes to it
  SceneTree tree;
  auto screen = std::make_unique<Probe>("screen", &j);
  screen->AddChild<Probe>("button", &j);
  EXPECT_EQ(j, (std::vector<std::string>{"button:Awake"}));
  EXPECT_FALSE(screen->Find("button")->ActiveInHierarchy());
  j.clear();
  tree.Root().Attach(std::move(screen));
  EXPECT_EQ(j, (std::vector<std::string>{"screen:Awake", "screen:OnEnable", "button:OnEnable"}));
}

TEST(Node, DeactivationSkipsUpdatesAndReactivationEnables) {
  std::vector<std::string> j;  // outlives the tree: teardown still writes to it
  SceneTree tree;
  auto* parent = tree.Root().AddChild<Probe>("p", &j);
  auto* child = parent->AddChild<Probe>("c", &j);
  child->SetActive(false);
  tree.Step(kFrame);
  j.clear();
  parent->SetActive(false);  // c is already off: only p changes
  EXPECT_EQ(j, (std::vector<std::string>{"p:OnDisable"}));
  tree.Step(kFrame);
  EXPECT_EQ(j.size(), 1u);
  j.clear();
  child->SetActive(true);  // still under an inactive parent
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
  j.clear();
  tree.Step(kFrame);
  // c was inactive on its first frame: it starts now.
  EXPECT_EQ(j, (std::vector<std::string>{"c:Start", "p:Update", "c:Update"}));
}

TEST(Node, DelayedDestroyCountsFrameTime) {
  SceneTree tree;
  auto* n = tree.Root().AddChild<Node>("n");
  n->Destroy(0.5f);
  int frames = 0;
  while (!tree.Root().Children().empty() && frames < 100) {
    tree.Step(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
}

TEST(Node, DestroyInsideUpdateAndOnDestroyChains) {
  std::vector<std::string> j;  // outlives the tree: teardown still writes to it
  SceneTree tree;
  auto* a = tree.Root().AddChild<Probe>("a", &j);
  auto* b = tree.Root().AddChild<Probe>("b", &j);
  auto* c = tree.Root().AddChild<Probe>("c", &j);
  // a destroys b (which comes later in this frame) and b's OnDestroy... is a plain probe;
  // c destroys itself and its parent-less sibling set shrinks safely.
  a->onUpdate = [b](Probe&) { b->Destroy(); };
  c->onUpdate = [](Probe& self) { self.Destroy(); };
  tree.Step(kFrame);
  EXPECT_EQ(std::count(j.begin(), j.end(), "b:Update"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "c:OnDestroy"), 1);
  ASSERT_EQ(tree.Root().Children().size(), 1u);
  EXPECT_EQ(tree.Root().Children()[0].get(), a);
}

TEST(Node, HierarchyEditsAndTransforms) {
  SceneTree tree;
  auto* a = tree.Root().AddChild<Node>("a");
  auto* b = a->AddChild<Node>("b");
  auto* c = tree.Root().AddChild<Node>("c");
  EXPECT_EQ(tree.Root().Find("a/b"), b);
  EXPECT_EQ(tree.Root().Find("a/x"), nullptr);
  a->localPosition = {1, 2, 0};
  a->localScale = {2, 2, 1};
  b->localPosition = {1, 0, 0};
  EXPECT_NEAR(b->WorldPosition().x, 3, 1e-5);
  b->SetParent(c);  // keeps the local transform
  EXPECT_EQ(b->Parent(), c);
  EXPECT_NEAR(b->WorldPosition().x, 1, 1e-5);
  b->SetWorldPosition({5, 5, 0});
  EXPECT_NEAR(b->WorldPosition().y, 5, 1e-5);
  LogCapture log;
  c->SetParent(b);  // would make a cycle
  EXPECT_EQ(c->Parent(), &tree.Root());
  EXPECT_TRUE(log.Contains("cannot move c"));
  c->SetSiblingIndex(0);
  EXPECT_EQ(tree.Root().Children()[0].get(), c);
  EXPECT_EQ(a->SiblingIndex(), 1);
}

TEST(Node, SortingLayersKeepDefaultFirst) {
  RegisterSortingLayers({"Background", "Board", "Default", "Front"});
  EXPECT_EQ(SortingLayer("Default"), 0);
  EXPECT_EQ(SortingLayer("Background"), 1);
  EXPECT_EQ(SortingLayer("Front"), 3);
  int fresh = SortingLayer("Later");
  EXPECT_EQ(SortingLayer("Later"), fresh);
  EXPECT_GT(fresh, 3);
}

TEST(NodeHandle, GoesInvalidWhenTheNodeIsFreedAndNeverMatchesItsSuccessor) {
  SceneTree tree;
  auto* a = tree.Root().AddChild<Node>("a");
  NodeHandle<Node> handle(a);
  NodeHandle<Node> copy = handle;
  EXPECT_EQ(handle.Get(), a);
  EXPECT_TRUE(copy.Is(a));
  EXPECT_NE(a->Id(), 0u);

  a->Destroy();
  EXPECT_EQ(handle.Get(), a) << "still there until the end of the frame";
  tree.Step(kFrame);
  EXPECT_FALSE(handle);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_EQ(copy.operator->(), nullptr);
  EXPECT_NE(handle.Id(), 0u) << "the id stays for logs";

  // A node made afterwards (possibly at the same address) is another node.
  auto* b = tree.Root().AddChild<Node>("b");
  EXPECT_FALSE(handle.Is(b));
  EXPECT_NE(b->Id(), handle.Id());
  EXPECT_FALSE(NodeHandle<Node>(b) == handle);
  EXPECT_FALSE(NodeHandle<Node>());
  handle = b;
  EXPECT_TRUE(handle.Is(b));
  handle.Reset();
  EXPECT_FALSE(handle);

  // A handle to a node freed with its parent, and to one never in a tree.
  auto* parent = tree.Root().AddChild<Node>("parent");
  NodeHandle<Node> child(parent->AddChild<Node>("child"));
  parent->Destroy();
  tree.Step(kFrame);
  EXPECT_FALSE(child);
  NodeHandle<Node> loose;
  {
    Node alone("alone");
    loose = &alone;
    EXPECT_TRUE(loose);
  }
  EXPECT_FALSE(loose);
}

}  // namespace
}  // namespace zk
