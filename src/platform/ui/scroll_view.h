// ScrollView: a clipped interface area whose content the player drags, flings and wheels along
// one axis, with a scroll bar; ScrollList: a vertical list of stacked items built on it.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/draw/canvas.h"
#include "platform/ui/scroll_motion.h"

namespace zk {

class Shape;

// A canvas node: `size` (reference pixels, centred on its origin) is the visible window, which
// also clips drawing and presses. The player drags anywhere inside it (a press that moves less
// than the drag threshold stays a tap on the button under it), flings, and turns the mouse
// wheel over it. Nested views share a drag by its direction: a drag goes to the deepest view
// under its start whose axis matches the drag's main direction, else to the deepest one.
// Nothing scrolls while the event system is off or when the press began on a button outside
// the view (a modal panel's backdrop above it).
class ScrollView : public RectMask {
 public:
  enum class Axis : unsigned char { Vertical, Horizontal };
  // Content moved per wheel notch (reference pixels).
  static constexpr float kWheelStep = 160;

  ScrollView(std::string name, Vec2 size, Axis axis);
  ~ScrollView() override;

  Axis axis;
  // What scrolls. Vertical: its origin is the top of the content, items go below (y < 0).
  // Horizontal: its origin is the left end of the content, items go to the right.
  Node* content = nullptr;
  // The content's length along the axis; the view scrolls over max(0, length - view).
  float contentLength = 0;
  bool scrollEnabled = true;
  // A thin bar along the right edge (vertical views), brighter while the content moves; a
  // drag that starts on it moves the content by the bar's proportion.
  bool showScrollBar = true;
  Shape* scrollBar = nullptr;

  ScrollMotion& Motion() { return _motion; }
  const ScrollMotion& Motion() const { return _motion; }
  float Offset() const { return _motion.Offset(); }
  float ViewLength() const { return axis == Axis::Vertical ? size.y : size.x; }
  float MaxOffset() const { return std::max(0.f, contentLength - ViewLength()); }
  // Jumps (or eases, when animated) to `offset`, clamped to the range.
  void ScrollTo(float offset, bool animated = false);
  bool IsScrolling() const { return _motion.IsMoving(); }
  bool IsDragging() const { return _motion.IsDragging(); }

  // Raised once per frame in which the offset changed.
  Event<float> OnScrolled;

  void Update(float dt) override;
  void OnEnable() override;
  void OnDisable() override;

  // The view that would take a drag from `start` that has reached `current` (window pixels).
  static ScrollView* DragTarget(Vec2 start, Vec2 current);
  // Whether a window position lies inside the visible window.
  bool Contains(Vec2 windowPos) const;

 protected:
  // Places `content` for the current offset.
  virtual void ApplyOffset();
  // After each frame's motion (lists hide items out of sight here).
  virtual void AfterScroll() {}
  // A drag took the view / the finger let go (paged views choose their page here).
  virtual void OnDragBegan() {}
  virtual void OnDragEnded() {}
  // Wheel notches over the view (y > 0 = away from the player).
  virtual void OnWheel(Vec2 notches);
  // Window-pixel vector -> offset units along the axis (signed as the content moves).
  float AlongAxis(Vec2 windowDelta) const;

 private:
  void HandleDragStart(Vec2 start, Vec2 current);
  void HandleDragMove(Vec2 position);
  void HandleRelease(Vec2 position);
  void HandleWheel(Vec2 position, Vec2 notches);
  void UpdateScrollBar(float dt);
  bool OnScrollBar(Vec2 windowPos) const;
  float ThumbLength() const;

  ScrollMotion _motion;
  Subscription _startSub, _moveSub, _releaseSub, _wheelSub;
  Vec2 _lastPointer;
  bool _thumbDrag = false;
  float _lastOffset = -1e9f;
  float _barGlow = 0;
};

// A vertical ScrollView whose items stack from the top down, each `height` tall with
// `spacing` between them, after `paddingTop`. Items wholly out of sight (beyond
// `cullMargin`) are set inactive, so a long list costs only what shows.
class ScrollList : public ScrollView {
 public:
  ScrollList(std::string name = "ScrollList", Vec2 size = {900, 1200})
      : ScrollView(std::move(name), size, Axis::Vertical) {}

  float paddingTop = 0;
  float paddingBottom = 0;
  float spacing = 0;
  float cullMargin = 120;

  // Appends an item: its node is made under `content` with its origin at the item's centre.
  template <class T, class... Args>
  T* AddItem(float height, Args&&... args) {
    T* node = content->AddChild<T>(std::forward<Args>(args)...);
    PlaceItem(node, height);
    return node;
  }
  size_t ItemCount() const { return _items.size(); }
  Node* Item(size_t i) const { return _items[i].node; }
  // Distance from the content's top to the item's top edge.
  float ItemTop(size_t i) const { return _items[i].top; }
  float ItemHeight(size_t i) const { return _items[i].height; }
  // Destroys every item.
  void Clear();

 protected:
  void AfterScroll() override;

 private:
  struct ItemInfo {
    Node* node;
    float top, height;
  };
  void PlaceItem(Node* node, float height);
  std::vector<ItemInfo> _items;
};

}  // namespace zk
