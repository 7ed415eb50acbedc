// EditorEntryButton: the small round button by which a player reaches the level editor from
// another screen; the editor's back button then leads to that screen again.
#pragma once

#include <functional>
#include <string>

#include "flow/scene_info.h"
#include "platform/core/math.h"
#include "platform/scene/routine.h"
#include "platform/ui/button.h"

namespace zk {

class Label;
struct ScreenServices;

class EditorEntryButton : public Button {
 public:
  static constexpr float kSize = 110;  // face diameter, reference pixels

  // On the screen named `fromScene`, built with `services`; the editor's back button returns
  // to `backTo`.
  EditorEntryButton(std::string fromScene, SceneType backTo, const ScreenServices& services);

  Label* caption = nullptr;
  std::string fromScene;
  SceneType backTo;
  const ScreenServices& services;

  // Closes the circle on the button and shows the editor in place of `fromScene`.
  void OpenEditor();

 private:
  Routine OpenLater(float delay);
  bool _opening = false;
};

// Adds the button to a screen's canvas at `position` (reference pixels).
EditorEntryButton* AddEditorEntry(Node* canvas, Vec2 position, const std::string& fromScene,
                                  SceneType backTo, const ScreenServices& services);
// The play screen's way into the editor (the editor's back button returns to the play
// screen), for the play screen's registration.
std::function<Node*(Node& canvas, Vec2 position)> PlayScreenEditorEntry(
    const ScreenServices& services);

}  // namespace zk
