// Paged view: page placement, the page chosen on release, wheel paging.
#include "platform/ui/paged_view.h"

#include <algorithm>
#include <cmath>

namespace zk {

void PagedView::PlacePage(Node* page) {
  page->localPosition = {static_cast<float>(_pages.size()) * pageWidth + size.x * 0.5f, 0, 0};
  _pages.push_back(page);
  contentLength = static_cast<float>(_pages.size()) * pageWidth;
}

int PagedView::Clamp(int page) const {
  return std::clamp(page, 0, std::max(0, PageCount() - 1));
}

void PagedView::Start() {
  _current = Clamp(startPage);
  ScrollTo(_current * pageWidth, false);
}

void PagedView::SetCurrent(int page) {
  page = Clamp(page);
  if (page == _current) return;
  _current = page;
  OnPageChanged.Raise(page);
}

void PagedView::GoToPage(int index, bool animated) {
  index = Clamp(index);
  Motion().SetRange(MaxOffset(), ViewLength());
  if (animated) {
    Motion().MoveTo(index * pageWidth);
  } else {
    ScrollTo(index * pageWidth, false);
  }
  SetCurrent(index);
}

void PagedView::OnDragBegan() {
  _dragFrom = _current;
}

void PagedView::OnDragEnded() {
  float v = Motion().Velocity();
  int from = _dragFrom < 0 ? _current : _dragFrom;
  // A quick swipe turns one page in its direction, however far it moved; a slow release
  // settles on the nearest page. Never more than one page per swipe.
  int page = std::fabs(v) > kSwipeSpeed ? from + (v > 0 ? 1 : -1)
                                        : static_cast<int>(std::lround(Offset() / pageWidth));
  page = std::clamp(page, from - 1, from + 1);
  _dragFrom = -1;
  GoToPage(page, true);
}

void PagedView::OnWheel(Vec2 notches) {
  float turn = notches.x != 0 ? notches.x : -notches.y;
  _wheelCarry += turn;
  if (std::fabs(_wheelCarry) < 0.5f) return;
  int step = _wheelCarry > 0 ? 1 : -1;
  _wheelCarry = 0;
  GoToPage(_current + step, true);
}

void PagedView::AfterScroll() {
  // While the finger drags, the page under the view's centre is the current one.
  if (IsDragging()) SetCurrent(static_cast<int>(std::lround(Offset() / pageWidth)));
}

}  // namespace zk
