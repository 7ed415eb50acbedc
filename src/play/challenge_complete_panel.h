// ChallengeCompletePanel: the bar under a solved daily challenge with the day's title, the
// time and the share button; states "GameplayBottomBar_Show", "_Static" and "_Hide".
#pragma once

#include <string>

#include "level/palette.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Animator;
class Button;
class CanvasGroup;
class Label;
class Shape;

// A canvas node (reference pixels), centred where the tray is.
class ChallengeCompletePanel : public Node {
 public:
  static constexpr const char* ShowState = "GameplayBottomBar_Show";
  static constexpr const char* StaticState = "GameplayBottomBar_Static";
  static constexpr const char* HideState = "GameplayBottomBar_Hide";
  static constexpr const char* OrgState = "GameplayBottomBar_Org";
  static constexpr Vec2 kSize{1020, 360};
  static constexpr float kShowLength = 0.45f;
  static constexpr float kHideLength = 0.3f;
  // On a large screen the content is scaled to 1.1 and moved down by 35.
  static constexpr float kLargeScale = 1.1f;
  static constexpr float kLargeDrop = 35;

  // Drawn in the palette's dark colours.
  explicit ChallengeCompletePanel(const Palette& palette,
                                  std::string name = "ChallengeCompletePanel");

  Node* content = nullptr;
  CanvasGroup* group = nullptr;
  Shape* bkgImage = nullptr;
  Label* titleLabel = nullptr;     // "challenge_complete_title"
  Label* subtitleLabel = nullptr;  // the day's title in its demon colour
  Label* timeLabel = nullptr;      // "Time: 1:15"
  Button* shareButton = nullptr;
  Shape* border = nullptr;  // the share button's frame
  Label* shareLabel = nullptr;
  Animator* animator = nullptr;

  // Raised by the share button.
  Event<> OnShare;

  void Setup(Color demonColor, const std::string& demonTitle, const std::string& score);
  // Slides in (a level just solved).
  void Show(Color demonColor, const std::string& demonTitle, const std::string& score);
  // At once (a solved day opened again).
  void ForceShow(Color demonColor, const std::string& demonTitle, const std::string& score);
  void Hide();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 _contentBase;
  bool _largeApplied = false;
  // Large screens show the panel a little bigger and lower; a resize changes it back and forth.
  void FitScreen();
  Subscription _viewportChanged;
  Color _dark, _soft;
};

}  // namespace zk
