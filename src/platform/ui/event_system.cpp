// EventSystem: press tracking, topmost-button choice and click dispatch.
#include "platform/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/ui/focus_frame.h"

namespace zk {

namespace {
EventSystem* g_current = nullptr;

std::vector<PressTarget*>& Targets() {
  static std::vector<PressTarget*> targets;
  return targets;
}

std::vector<EventSystem*>& Instances() {
  static std::vector<EventSystem*> all;
  return all;
}

// Sibling indices from the root down to the node.
void HierarchyPath(const Node* node, std::vector<int>& out) {
  out.clear();
  for (const Node* n = node; n && n->Parent(); n = n->Parent()) out.push_back(n->SiblingIndex());
  std::reverse(out.begin(), out.end());
}
}  // namespace

PressTarget::PressTarget(std::string name) : Node(std::move(name)) {
  Targets().push_back(this);
}

PressTarget::~PressTarget() {
  EventSystem::ForgetEverywhere(this);
  std::erase(Targets(), this);
}

const std::vector<PressTarget*>& PressTarget::All() {
  return Targets();
}

EventSystem::EventSystem() : _previous(g_current) {
  g_current = this;
  Instances().push_back(this);
}

EventSystem::~EventSystem() {
  CancelPress();
  std::erase(Instances(), this);
  if (g_current == this) g_current = _previous;
  // Others that remembered this one as their predecessor skip it.
  for (EventSystem* es : Instances()) {
    if (es->_previous == this) es->_previous = _previous;
  }
}

EventSystem* EventSystem::Current() {
  return g_current;
}

void EventSystem::SetEnabled(bool enabled) {
  _enabled = enabled;
  if (!enabled) CancelPress();
}

void EventSystem::Advance(float dt) {
  if (dt > 0) _time += dt;
}

void EventSystem::CancelPress() {
  if (_pressed) _pressed->Unpress();
  _pressed = nullptr;
}

void EventSystem::ForgetEverywhere(PressTarget* button) {
  for (EventSystem* es : Instances()) {
    if (es->_pressed == button) es->_pressed = nullptr;
  }
}

namespace {
// Sort order of the canvas a button draws in: that of its outermost canvas-space ancestor.
int CanvasSortOrder(const Node* node) {
  const Node* root = nullptr;
  for (const Node* n = node; n; n = n->Parent()) {
    if (n->space == Space::Canvas) root = n;
    if (n->space == Space::World) break;
  }
  const auto* canvas = dynamic_cast<const Canvas*>(root);
  return canvas ? canvas->sortOrder : 0;
}
}  // namespace

PressTarget* EventSystem::ButtonAt(Vec2 windowPos) const {
  // Canvases draw in sort order, then hierarchy order within a sort order: the last hit in
  // that order is on top (an alert's backdrop over the screen behind it).
  PressTarget* best = nullptr;
  int bestOrder = 0;
  std::vector<int> bestPath, path;
  for (PressTarget* b : PressTarget::All()) {
    if (!b->interactable || !b->IsLive() || !b->HitTest(windowPos, _viewport)) continue;
    int order = CanvasSortOrder(b);
    HierarchyPath(b, path);
    // A descendant draws after its ancestor, so a longer path with the same prefix is later.
    bool later =
        !best || order > bestOrder ||
        (order == bestOrder &&
         !std::lexicographical_compare(path.begin(), path.end(), bestPath.begin(), bestPath.end()));
    if (later) {
      best = b;
      bestOrder = order;
      bestPath = path;
    }
  }
  return best;
}

void EventSystem::HandleEvent(const InputEvent& event) {
  switch (event.type) {
    case InputEventType::Resized:
      if (event.pointer.x > 0 && event.pointer.y > 0) {
        _viewport.windowWidth = static_cast<int>(event.pointer.x);
        _viewport.windowHeight = static_cast<int>(event.pointer.y);
      }
      return;
    case InputEventType::FocusLost:
      _down = false;
      CancelPress();
      return;
    case InputEventType::PointerDown:
      if (_down && event.pointerId != _pointerId) return;  // a second finger
      FocusFrame::SetKeysInUse(false);                     // a tap or a click hides the keys' focus
      CancelPress();
      _down = true;
      _pointerId = event.pointerId;
      _downPosition = event.pointer;
      _dragged = false;
      if (!_enabled) return;
      _pressed = ButtonAt(event.pointer);
      if (_pressed) _pressed->Press();
      return;
    case InputEventType::PointerMove: {
      if (!_down || event.pointerId != _pointerId) return;
      float threshold = kDragThreshold * _viewport.Scale();
      if (!_dragged && (event.pointer - _downPosition).SqrLength() > threshold * threshold) {
        _dragged = true;  // a drag is never a click
        CancelPress();
      }
      if (_pressed) {
        // The pressed look follows whether the pointer is still on the button.
        if (_pressed->HitTest(event.pointer, _viewport)) {
          _pressed->Press();
        } else {
          _pressed->Unpress();
        }
      }
      return;
    }
    case InputEventType::PointerUp: {
      if (!_down || event.pointerId != _pointerId) return;
      _down = false;
      PressTarget* b = _pressed;
      bool inside = b && b->HitTest(event.pointer, _viewport);
      CancelPress();
      if (_enabled && b && inside && b->interactable && b->IsLive()) b->Click(_time);
      return;
    }
    default:
      return;
  }
}

}  // namespace zk
