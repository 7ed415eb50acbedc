// FocusGroup: keyboard and gamepad focus over the buttons of a screen or a panel: arrows move
// to the nearest button in their direction, Enter/Space press it as a tap would, lists and
// pages scroll to keep it in view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/node_handle.h"

namespace zk {

class Button;
class FocusFrame;
class PagedView;
class ScrollView;

// Added as a child of the node whose buttons it serves (a screen's root, an alert's canvas).
// While it is active it takes keys through KeyTakers, so a group opened later (an alert over
// a screen) is asked first; a group whose buttons are all covered (by a panel's backdrop)
// lets keys pass. Buttons under a nested active group belong to that group.
//
// Members are the buttons a tap could reach now: live, interactable, focusable, with a click
// listener, and not covered by another button; a button in a list counts while its list can be
// reached, also when it is scrolled (or culled) out of sight.
//
// Keys: arrows move spatially, to the nearest row (or column) of buttons wholly that way and
// in it to the one most in line; past the last one they wrap round to the far end of the line.
// Tab / Shift+Tab go in reading order. Enter and Space press the focused button and click it
// kPressSeconds later, through the same click as a tap (sounds, haptics, the screen's logic).
// Home / End go to the first / last button (of the focused list). Page Up / Page Down turn the
// page of a paged view or scroll a list by a screen. The first key after a tap only shows the
// focus. Nothing is taken while the event system is off.
class FocusGroup : public Node {
 public:
  static constexpr float kPressSeconds = 0.1f;
  // How long a new group, or a page turned to, waits for its buttons to come in (unfolding,
  // sliding) before the focus settles on what there is.
  static constexpr float kSettleSeconds = 1.0f;

  explicit FocusGroup(std::string name = "FocusGroup");
  ~FocusGroup() override;

  // Where the focus starts when the group has no focused button (else the first in reading
  // order).
  void SetPreferred(Button* button);
  // The frame's colour (the world's colour).
  void SetColor(Color color);
  // The arrows are the screen's own (the editor sizes its board with them): the group leaves
  // them alone and moves by Tab / Shift+Tab.
  void LeaveArrows(bool leave) { _leaveArrows = leave; }

  Button* Focused() const;
  // Forgets the focused button (a panel shown again starts on its preferred one).
  void ClearFocus() { _focused.Reset(); }
  // Moves the focus to a member (nothing when it is not one).
  void Focus(Button* button);
  // The buttons keys can reach now, in reading order.
  std::vector<Button*> Members() const;
  // The key handling behind the taker; true when the key was used.
  bool HandleKey(int32_t key);
  // The frame while it shows (nullptr otherwise).
  const FocusFrame* VisibleFrame() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update(float dt) override;

 private:
  struct Member {
    Button* button;
    Vec2 center;  // window pixels
    Vec2 half;    // half extents, window pixels
  };
  std::vector<Member> Collect() const;
  Button* DefaultFocus(const std::vector<Member>& members) const;
  Button* Neighbour(const std::vector<Member>& members, const Member& from, Vec2 dir) const;
  bool TurnPage(const std::vector<Member>& members, const Member& from, int step);
  void ScrollIntoView(Button* button);
  void SetFocus(Button* button);
  void PlaceFrame();

  Subscription _taker;
  NodeHandle<Button> _focused;
  NodeHandle<Button> _preferred;
  NodeHandle<Button> _pressing;
  float _pressLeft = 0;
  int _lookAgain = 5;  // frames since the last look for a focus (the first comes at once)
  NodeHandle<FocusFrame> _frame;
  NodeHandle<Node> _focusWithin;  // a page turned to whose buttons have not shown yet
  float _sinceEnable = 0;
  float _withinSince = 0;
  Color _color = Color::FromHex(0xFFD36B);
  bool _leaveArrows = false;
};

}  // namespace zk
