// SettingsController: the settings screen's frame (show, hide, back, version) and its factory.
#pragma once

#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "services/screen_services.h"

namespace zk {

class Animator;
class Button;
class Label;
class ScreenManager;
class SettingsContent;

class SettingsController : public Node, public ScreenPart {
 public:
  static constexpr const char* SceneName = "SettingsScene";
  static constexpr const char* ShowState = "Settings_Show";
  static constexpr const char* HideState = "Settings_Hide";
  static constexpr float ShowDuration = 0.45f;
  static constexpr float HideDuration = 0.35f;
  static constexpr float BackDelay = 0.5f;  // seconds from Hide to the menu

  explicit SettingsController(std::string name = "SettingsController");

  Animator* animator = nullptr;
  SettingsContent* settingsContent = nullptr;
  Node* animatedContent = nullptr;  // what slides and fades in and out
  Label* versionLabel = nullptr;
  Button* backButton = nullptr;

  void Show(float duration);
  void Hide(float duration);
  // Hide, then the main menu replaces this screen after 0.5 s.
  void SelectBack();

  // The screen's node tree, handed `services`.
  static std::unique_ptr<Node> Build(const ScreenServices& services);
  static SettingsController* ControllerOf(Node& screenRoot);
  // "Zirka (v0.1.0)".
  static std::string VersionText();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Routine BackLater();
  bool _leaving = false;
  EventToken _backToken = 0;
};

// Registers "SettingsScene" with the screen manager; each is handed `services`.
void RegisterSettingsScreen(ScreenManager& screens, const ScreenServices& services);

}  // namespace zk
