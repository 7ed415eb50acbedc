// SettingsContent: the settings screen's controls (switches, support, outside pages, cloud).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/services/cloud_backend.h"
#include "record/player_data.h"

namespace zk {

class Button;
class Label;
class Shape;
class Sprite;
class SwitchSetting;
class SavedGamesList;

// Laid out around its own origin, 960 x 1560 reference pixels, so that both the
// settings screen and the map's settings page carry it. Colours are the demon colour set with
// index 3. The switches mirror the record; their changes go to the record's setters.
class SettingsContent : public Node {
 public:
  static constexpr int ColorIndex = 3;
  static constexpr Vec2 Size{960, 1560};

  explicit SettingsContent(std::string name = "SettingsContent");
  ~SettingsContent() override;

  Shape* bkgImage = nullptr;
  Shape* borderImage = nullptr;
  Shape* brightImage = nullptr;
  std::vector<Shape*> details;
  SwitchSetting* musicSetting = nullptr;
  SwitchSetting* sfxSetting = nullptr;
  SwitchSetting* hapticSetting = nullptr;
  // The window's fullscreen (mirrors the host's, which F11 and Alt+Enter also switch).
  SwitchSetting* fullscreenSetting = nullptr;
  Button* supportButton = nullptr;
  Button* keysButton = nullptr;  // opens the list of keys and gamepad buttons
  Button* gameServicesButton = nullptr;
  Button* savedGamesButton = nullptr;
  Sprite* gameServicesImage = nullptr;
  Label* gameServicesLabel = nullptr;
  Label* accountLabel = nullptr;  // who is signed in, or that the game plays offline
  Label* creatorTitleLabel = nullptr;
  Button* socialButton = nullptr;
  Button* otherGame1Button = nullptr;
  Button* otherGame2Button = nullptr;
  Label* moreGamesLabel = nullptr;
  // The saved-games list while it is shown.
  SavedGamesList* savedGamesList = nullptr;
  std::vector<SavedGameRef> allSavedGames;
  SavedGameRef selectedSavedGame;

  // Opens a link (the platform's link opener; tests replace it).
  std::function<bool(const std::string&)> openLink;

  // --- the mail link of the support button
  // "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body, where the
  // escaping is the platform's URL escaping (a space becomes "+") with every "+" then written
  // "%20".
  static std::string SupportMailLink(const std::string& address, const std::string& gameName,
                                     const std::string& version, const std::string& os,
                                     const std::string& model, const std::string& deviceId);
  // Form escaping: letters, digits and "-_.~" stay, a space becomes "+", any other byte %XX.
  static std::string EscapeURL(const std::string& text);
  // "\n\nGame: NAME (VERSION)\nSO Version: OS\nDevice Model: MODEL\nID: ID".
  static std::string SupportMailBody(const std::string& gameName, const std::string& version,
                                     const std::string& os, const std::string& model,
                                     const std::string& deviceId);

  // --- buttons
  void SelectSupport();
  // Shows the keys and gamepad buttons beside what they do.
  void SelectKeys();
  void SelectSocial();
  void SelectOtherGame(int which);  // 1 or 2
  void HandleMusicChange(bool on);
  void HandleSfxChange(bool on);
  void HandleHapticChange(bool on);
  // Sync: the saved-games list when signed in, else the plain sign-in.
  void SelectSyncCloudData();
  // Sign in: the managed sign-in with the loading overlay; with no account connected, an
  // alert that says how to connect one.
  void SelectInitGameServices();
  void FetchAllSavedGames();
  void OnSavedGameSelectedFromScrollableList(SavedGamesList& list, int index);
  // The list's button: asks first, then DeleteAllProgress.
  void ConfirmDeleteAll();
  void DeleteAllProgress(SavedGamesList& list);

  // Reads the switches and the account again (a cloud load may have changed them).
  void Refresh();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Build();
  void Listen();
  void StopListening();
  void StopListeningToList();
  void RefreshAccount();
  // Shows the loading overlay for a cloud step the player asked for; its end (done or a
  // fault) closes it.
  void AwaitCloud();
  // Closes the loading overlay and says in an alert what went wrong.
  void ShowCloudFault(CloudFault fault);

  std::vector<Shape*> _faces;  // card and button faces: the second colour
  Subscription _music, _sfx, _haptic, _fullscreen, _fullscreenChanged, _cloudData, _cloudFailed,
      _signIn, _signInFailed;
  bool _awaitingCloud = false;
  Subscription _listSelect, _listButton;
  std::vector<EventToken> _buttonTokens;
  bool _built = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace zk
