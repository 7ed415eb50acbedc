// PagedView: a horizontal ScrollView of equal pages that settles on a page after each drag,
// fling or wheel turn, and tells when its page changes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/scroll_view.h"

namespace zk {

// Page i is centred at x = i * pageWidth in `content`; page `CurrentPage()` is centred in
// the view when it rests. A release moves to the nearest page, or one page on in the
// direction of a quick swipe; a wheel notch moves one page.
class PagedView : public ScrollView {
 public:
  // A release faster than this (reference pixels per second) turns the page.
  static constexpr float kSwipeSpeed = 500;

  PagedView(std::string name = "PagedView", Vec2 size = {1080, 1920})
      : ScrollView(std::move(name), size, Axis::Horizontal), pageWidth(size.x) {
    showScrollBar = false;
  }

  float pageWidth;
  // The page shown when the view starts (applied in Start).
  int startPage = 0;

  template <class T, class... Args>
  T* AddPage(Args&&... args) {
    T* page = content->AddChild<T>(std::forward<Args>(args)...);
    PlacePage(page);
    return page;
  }
  int PageCount() const { return static_cast<int>(_pages.size()); }
  Node* Page(int i) const { return _pages[static_cast<size_t>(i)]; }
  // The page the view rests on or is settling on.
  int CurrentPage() const { return _current; }
  // Moves to page `index` (clamped), easing unless `animated` is false.
  void GoToPage(int index, bool animated = true);
  // Page i's centre minus the view's centre, in reference pixels (0 for the page at rest).
  float PageDisplacement(int i) const { return i * pageWidth - Offset(); }

  // Raised with the new page index when the current page changes.
  Event<int> OnPageChanged;

  void Start() override;

 protected:
  void OnDragBegan() override;
  void OnDragEnded() override;
  void OnWheel(Vec2 notches) override;
  void AfterScroll() override;

 private:
  void PlacePage(Node* page);
  void SetCurrent(int page);
  int Clamp(int page) const;

  std::vector<Node*> _pages;
  int _current = 0;
  int _dragFrom = -1;
  float _wheelCarry = 0;
};

}  // namespace zk
