// The settings screen over the whole game: switches that mirror and change the record, music
// off and on, the switch's own haptic, the support mail, the cloud buttons signed out and
// signed in, the saved-games list and its delete-all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/game_boot.h"
#include "flow/scene_info.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/draw/canvas.h"
#include "platform/draw/text.h"
#include "platform/input/keys.h"
#include "platform/services/cloud_folder.h"
#include "platform/services/cloud_saves.h"
#include "platform/services/cloud_webdav.h"
#include "platform/services/haptics.h"
#include "platform/storage/save_store.h"
#include "platform/ui/paged_view.h"
#include "platform/ui/scroll_view.h"
#include "progress/cloud_merge.h"
#include "progress/player_info_controller.h"
#include "screens/animated_scroll_content.h"
#include "screens/map_controller.h"
#include "screens/register_screens.h"
#include "screens/settings_content.h"
#include "screens/settings_controller.h"
#include "screens/settings_saved_games.h"
#include "screens/settings_switch.h"
#include "services/alert_canvas.h"
#include "services/music_manager.h"
#include "support/fake_cloud_server.h"

namespace zk {
namespace {

using testing::GameBoot;
using testing::TempDir;

// Puts a record on disk as save.dat, the way a game on this folder will find it. Call it before
// SettingsRun or GameBoot starts on the same folder, because the record is read during the boot.
// The ASSERT leaves only this helper, so a failed write marks the test as failed but the caller
// still runs on.
void WriteSave(const std::filesystem::path& dir, const PlayerData& d) {
  SaveStore store(dir / "save.dat");
  store.Save(PlayerData::StoreKey, d);
  ASSERT_TRUE(store.Flush());
}

// Builds the record of a player who has been here before: not the first start, six worlds present
// and only world 0 advanced. Tests change single fields on top of it, and settings they leave
// alone keep the defaults of PlayerData.
PlayerData Returning(int world0 = 3) {
  PlayerData d;
  d.info.firstTime = false;
  // The keys are world numbers as text, "0" to "5". World 0 is also zeroed here, so its real value
  // has to be set after the loop.
  for (int w = 0; w < 6; ++w) d.info.worldStates[std::to_string(w)] = 0;
  d.info.worldStates["0"] = world0;
  d.info.totalPlayTime = 120;
  return d;
}

// The alert shown last (alerts go beside the game controller).
AlertCanvas* LastAlert() {
  AlertCanvas* alert = nullptr;
  for (const auto& child : GameController::Controller->Parent()->Children()) {
    auto* a = dynamic_cast<AlertCanvas*>(child.get());
    // A later match replaces an earlier one, so the last live alert in child order wins. Alerts
    // already destroyed but still in the tree are passed over, and with none left the result is
    // null, which callers check before they read the labels.
    if (a && !a->IsDestroyed()) alert = a;
  }
  return alert;
}

// Runs the whole game opened straight on the settings screen and drives it by frames and pointer
// events. Write the save and choose the cloud backend before constructing it, since the boot uses
// both. Declare the temp folder first too: locals die in reverse order, so the game then ends
// before its folder is removed.
class SettingsRun {
 public:
  explicit SettingsRun(const std::filesystem::path& dataDir, int width = 540, int height = 960) {
    Haptics::Shared().SetControllerAllowed(false);
    // The request is static and is set before the boot, so that the game opens on settings.
    GameController::openRequest = {static_cast<int>(SceneType::Settings), -1, -1};
    boot = std::make_unique<GameBoot>(dataDir, width, height);
    RegisterSettingsScreen(boot->host->Screens());
    // Stops at the first frame in which the controller exists. The limit of 600 frames keeps a
    // screen that never opens from hanging the test.
    for (int i = 0; i < 600 && !SettingsController::Current; ++i) boot->Step(1);
    boot->Step(90);  // the circle opens and the content has shown
  }
  // Tests that call boot.reset() themselves can still reach this, as resetting an empty pointer
  // does nothing.
  ~SettingsRun() { boot.reset(); }

  // Looked up anew on each call, so after a reload the caller gets the content of the screen open
  // now. A reference kept from before a reload must not be used.
  SettingsContent& Content() { return *SettingsController::Current->settingsContent; }
  PlayerInfoController& Player() { return *PlayerInfoController::Controller; }
  Host& host() { return *boot->host; }
  void Step(int frames) { boot->Step(frames); }
  // Presses and releases at the screen position of the node's local origin. Down and up get a
  // frame each, so two frames have already run when this returns; longer animations need further
  // steps.
  void Tap(Node& node) {
    Vec2 p = CanvasLocalToScreen(node, host().GetViewport()).Apply({0, 0});
    host().InjectPointerDown(p);
    Step(1);
    host().InjectPointerUp(p);
    Step(1);
  }
  // Frames until the cloud service is idle.
  void Settle() {
    // Wall-clock time, not frames, bounds the wait, because cloud work takes real time. After 20
    // seconds it returns without failing, and the checks that follow show what is missing.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int idle = 0;
    while (std::chrono::steady_clock::now() < until && idle < 3) {
      Step(1);
      // Three idle frames in a row are needed. Idle, idle, busy counts 1, 2, 0 and starts over, so
      // a short gap between two cloud operations is not taken for the end.
      idle = CloudSaves::Shared().IsBusy() ? 0 : idle + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool Screenshot(const std::string& name) {
    // Pictures are optional: without the variable nothing is written and the result is false,
    // which the tests ignore.
    const char* dir = std::getenv("ZIRKA_SHOTS_DIR");
    if (!dir) return false;
    return boot->backend->SaveScreenshot(std::string(dir) + "/" + name);
  }

  // Public so that a test can end the game early, before it resets the shared cloud service.
  std::unique_ptr<GameBoot> boot;
};

TEST(SettingsScreen, SwitchesMirrorTheRecordAndTapsChangeItWithTheirKeys) {
  TempDir data;
  PlayerData d = Returning();
  // Two settings start off while music keeps its default, so one boot shows switches in both
  // states.
  d.settings.sfx = false;
  d.settings.vibration = false;
  WriteSave(data.path, d);
  SettingsRun run(data.path);
  SettingsContent& c = run.Content();
  EXPECT_TRUE(c.musicSetting->IsOn());
  EXPECT_FALSE(c.sfxSetting->IsOn());
  EXPECT_FALSE(c.hapticSetting->IsOn());
  // The handle sits on the side of the state once the slide has run.
  EXPECT_FLOAT_EQ(c.sfxSetting->handle->localPosition.x, -SwitchSetting::SpaceHandle);
  // Off puts the handle at minus SpaceHandle and on at plus SpaceHandle.
  EXPECT_FLOAT_EQ(c.musicSetting->handle->localPosition.x, SwitchSetting::SpaceHandle);

  run.Tap(*c.sfxSetting->button);
  EXPECT_TRUE(run.Player().HasSFX());
  // A missing key becomes a null Json, which is not equal to true, so the check fails cleanly
  // instead of reading an empty optional.
  EXPECT_EQ(run.Player().Store().Get("sfx").value_or(Json()), true);
  EXPECT_TRUE(run.host().Audio().BusOpen(AudioBus::Effects));
  // The images have swapped within the two frames of the tap, while the handle is still sliding.
  // That is why its position is checked only after more frames, and with a tolerance.
  EXPECT_TRUE(c.sfxSetting->onImage->ActiveSelf());
  EXPECT_FALSE(c.sfxSetting->offImage->ActiveSelf());
  run.Step(12);  // 0.15 s and a little
  EXPECT_NEAR(c.sfxSetting->handle->localPosition.x, SwitchSetting::SpaceHandle, 0.01f);
  EXPECT_EQ(run.host().Audio().Played(AudioBus::Effects).lastClip, c.sfxSetting->clickClip->name)
      << "switched on, the switch's own click is heard";

  run.Tap(*c.sfxSetting->button);
  EXPECT_FALSE(run.Player().HasSFX());
  EXPECT_FALSE(run.host().Audio().BusOpen(AudioBus::Effects));
}

// The fullscreen switch drives the window and follows F11; the keys button lists the keys.
TEST(SettingsScreen, FullscreenSwitchFollowsF11AndTheKeysButtonListsTheKeys) {
  TempDir data;
  WriteSave(data.path, Returning());
  SettingsRun run(data.path);
  SettingsContent& c = run.Content();
  ASSERT_TRUE(c.fullscreenSetting);
  EXPECT_FALSE(c.fullscreenSetting->IsOn());
  run.Tap(*c.fullscreenSetting->button);
  run.Step(2);
  EXPECT_TRUE(run.host().IsFullscreen());
  // The host's own state and the window of the backend are checked apart, as one could change
  // without the other.
  EXPECT_TRUE(run.host().GetBackend().IsFullscreen());
  EXPECT_TRUE(c.fullscreenSetting->IsOn());
  // The key goes to the host and not through the switch, so the switch has to pick up a change it
  // did not make.
  run.host().InjectKey(Key::F11);  // the key the player presses anywhere
  run.Step(2);
  EXPECT_FALSE(run.host().IsFullscreen());
  EXPECT_FALSE(c.fullscreenSetting->IsOn());
  // Nothing of the window goes into the player's record.
  run.Player().SaveGame();

  ASSERT_TRUE(c.keysButton && c.keysButton->ActiveInHierarchy());
  run.Tap(*c.keysButton);
  run.Step(30);
  AlertCanvas* alert = LastAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->titleLabel->text, "Keys and gamepad");
  for (const char* key : {"Arrows", "Enter", "Escape", "H /", "Page Up", "F11"})
    EXPECT_NE(alert->messageLabel->text.find(key), std::string::npos) << key;
}

TEST(SettingsScreen, MusicOffStopsAtOnceAndOnRestartsTheScreensSong) {
  TempDir data;
  WriteSave(data.path, Returning());
  SettingsRun run(data.path);
  MusicManager& music = *MusicManager::Manager;
  // A short stand-in: the real songs are rendered on a worker and start some frames later.
  const AudioClipRef standIn =
      MakeClip("Main", std::vector<float>(4 * AudioClip::kSampleRate, 0.1f));
  // Each song type gets the same clip, so the checks below tell songs apart by PlayingSongType and
  // not by the clip. The lambda holds its own reference, which keeps the clip alive after this
  // scope.
  music.songSource = [standIn](MusicManager::SongType) { return standIn; };
  run.Step(60);
  ASSERT_TRUE(music.audioSource.IsPlaying());
  ASSERT_EQ(music.PlayingSongType(), MusicManager::SongType::Main);

  run.Tap(*run.Content().musicSetting->button);
  EXPECT_FALSE(music.audioSource.IsPlaying()) << "stopped in the frame of the tap";
  EXPECT_FALSE(run.Player().HasMusic());
  EXPECT_EQ(run.Player().Store().Get("music").value_or(Json()), false);
  // Sixty more frames show that the music stays off and nothing starts it again.
  run.Step(60);
  EXPECT_FALSE(music.audioSource.IsPlaying());

  run.Tap(*run.Content().musicSetting->button);
  EXPECT_TRUE(run.Player().HasMusic());
  run.Step(40);  // the song starts and fades in over 0.5 s
  EXPECT_TRUE(music.audioSource.IsPlaying());
  EXPECT_EQ(music.PlayingSongType(), MusicManager::SongType::Main);
  EXPECT_LT(music.audioSource.Time(), 1.0f) << "the song starts again from its beginning";
  // With the tap and the 40 frames before, this runs past the fade, so the volume must have
  // reached 1.
  run.Step(30);
  EXPECT_NEAR(music.Volume(), 1.f, 0.01f);
}

TEST(SettingsScreen, HapticsOffSilencesTheSwitchsOwnSelectionHaptic) {
  TempDir data;
  WriteSave(data.path, Returning());
  SettingsRun run(data.path);
  SwitchSetting& haptic = *run.Content().hapticSetting;
  // Counts are running totals: a count that stays at 1 after a tap means that this tap gave no
  // haptic.
  LogCapture log;
  run.Tap(*run.Content().musicSetting->button);
  EXPECT_EQ(log.Count("Haptic: Selection"), 1) << "a switch tap is felt while haptics are on";
  // The setting must change before the haptic is asked for. That order makes the tap that turns
  // haptics off silent and lets the one that turns them on be felt.
  run.Tap(*haptic.button);
  EXPECT_FALSE(run.Player().HasVibration());
  EXPECT_EQ(log.Count("Haptic: Selection"), 1) << "the tap that turns them off is not felt";
  run.Tap(*run.Content().sfxSetting->button);
  EXPECT_EQ(log.Count("Haptic: Selection"), 1);
  run.Tap(*haptic.button);
  EXPECT_EQ(log.Count("Haptic: Selection"), 2) << "the tap that turns them on is";
}

TEST(SettingsScreen, SupportMailLink) {
  const std::string body =
      SettingsContent::SupportMailBody("Zirka", "1.0", "Linux 6.1", "ThinkPad X1", "ab12");
  // rfind with position 0 can match only at the start, so this is a "starts with" test; the same
  // form is used for the links and alerts below.
  EXPECT_EQ(body.rfind("\n\nGame: Zirka (1.0)", 0), 0u) << body;
  EXPECT_EQ(body,
            "\n\nGame: Zirka (1.0)\nSO Version: Linux 6.1\nDevice Model: ThinkPad X1\nID: ab12");

  // The device name "A+B" holds a real plus, to tell it from the plus signs EscapeURL writes for
  // spaces. In the link the spaces must end as %20 and the real plus as %2B.
  const std::string link = SettingsContent::SupportMailLink("help@zirka.example", "Zirka Game",
                                                            "1.0", "Linux 6.1", "A+B", "ab12");
  EXPECT_EQ(link,
            "mailto:help@zirka.example?subject=Zirka%20Game&body=%0A%0AGame%3A%20Zirka%20Game%20"
            "%281.0%29%0ASO%20Version%3A%20Linux%206.1%0ADevice%20Model%3A%20A%2BB%0AID%3A%20ab12");
  EXPECT_EQ(link.find('+'), std::string::npos) << "spaces are %20; a real plus stays %2B";
  // On its own EscapeURL gives a plus for a space. The é is two bytes in UTF-8, so it becomes two
  // escapes, %C3%A9.
  EXPECT_EQ(SettingsContent::EscapeURL("a b+c/é"), "a+b%2Bc%2F%C3%A9");

  // The button hands that link to the link opener.
  TempDir data;
  WriteSave(data.path, Returning());
  SettingsRun run(data.path);
  std::string opened;
  // Catches the link in place of the real opener, so no mail program or browser starts. Returning
  // true reports the link as opened.
  run.Content().openLink = [&](const std::string& url) {
    opened = url;
    return true;
  };
  run.Tap(*run.Content().supportButton);
  // Only the start is compared, since the version and device details that follow depend on the
  // build and the machine.
  EXPECT_EQ(opened.rfind(
                "mailto:support@zirka.example?subject=Zirka&body=%0A%0AGame%3A%20Zirka%20%28", 0),
            0u)
      << opened;
  run.Tap(*run.Content().socialButton);
  EXPECT_EQ(opened, "https://zirka.example/social");
  EXPECT_EQ(SettingsController::Current->versionLabel->text,
            "Zirka (v" + Device::AppVersion() + ")");
  run.Screenshot("settings.png");
}

TEST(SettingsScreen, SignedOutTheSignInButtonSaysHowToConnectAnAccount) {
  // The cloud service is shared by the whole process, so a backend from an earlier test must be
  // gone before the game boots.
  CloudSaves::Shared().Reset();
  TempDir data;
  WriteSave(data.path, Returning());
  SettingsRun run(data.path);
  EXPECT_EQ(run.Content().accountLabel->text, "Playing offline");
  run.Tap(*run.Content().gameServicesButton);
  run.Step(30);
  AlertCanvas* alert = LastAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_NE(alert->messageLabel->text.find("./zirka cloud --folder"), std::string::npos)
      << alert->messageLabel->text;
  run.Screenshot("settings_connect_help.png");
}

TEST(SettingsScreen, SavedGamesListLoadsAChosenCopyAndDeleteAllStartsOver) {
  TempDir data, cloudDir;
  PlayerData local = Returning(4);
  WriteSave(data.path, local);
  CloudSaves::Shared().Reset();
  // Another device's copy in the shared folder, further on in world 2 and played longer.
  {
    // Plays the other device by writing to the folder directly. It is scoped so that this backend
    // is gone before the game opens the same folder.
    FolderCloudBackend other(cloudDir.path);
    CloudUser user;
    ASSERT_EQ(other.SignIn(user), "");
    PlayerData theirs = Returning(1);
    theirs.info.worldStates["2"] = 7;
    theirs.info.totalPlayTime = 900;
    // The copy is opened under the user id below, and the record carries the same name.
    theirs.info.savedGameName = user.id;
    SavedGame g;
    ASSERT_EQ(other.Open(user.id, g), "");
    g.deviceName = "living-room-pc";
    // The cloud copy has the form of a local save: the record under its store key, encoded by
    // SaveStore.
    Json store = {{PlayerData::StoreKey, nlohmann::json(theirs)}};
    ASSERT_EQ(other.Write(g, SaveStore::Encode(store), nullptr, nullptr), "");
  }
  // Must come before the boot, because the game signs in while starting.
  CloudSaves::Shared().UseBackend(std::make_unique<FolderCloudBackend>(cloudDir.path));
  SettingsRun run(data.path);
  run.Settle();  // the start-up signs in and merges
  ASSERT_TRUE(CloudSaves::Shared().IsSignedIn());
  // The merge works per world and not per record. World 2 is 7 in the cloud against 0 here, and
  // world 0 is 4 here against 1 in the cloud; the further one is kept in both cases, though the
  // cloud copy was played longer (900 against 120).
  EXPECT_EQ(run.Player().GetLevel(2), 7) << "the other device's world 2";
  EXPECT_EQ(run.Player().GetLevel(0), 4) << "and this device's world 0";

  LogCapture log;
  run.Tap(*run.Content().savedGamesButton);
  // Settle waits for the list to be fetched, and the frames after it let the list appear.
  run.Settle();
  run.Step(30);
  EXPECT_TRUE(log.Contains("FetchAllSavedGames: Start"));
  EXPECT_TRUE(log.Contains("FetchAllSavedGames: End"));
  SavedGamesList* list = run.Content().savedGamesList;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->titleLabel->text, "Saved games");
  ASSERT_EQ(list->rows.size(), 1u);
  run.Screenshot("settings_saved_games.png");

  // Choosing the copy reloads and merges.
  log.Clear();
  // The log was cleared just before, so the message found below belongs to this choice. The reload
  // takes the list away, and the old list pointer must not be used after it.
  run.Tap(*list->rows[0]);
  run.Settle();
  EXPECT_TRUE(log.Contains("Saved game opened successfully!"));
  EXPECT_EQ(run.Content().savedGamesList, nullptr);

  // Delete all: no cloud copy, a fresh record.
  run.Step(30);
  run.Tap(*run.Content().savedGamesButton);
  run.Settle();
  run.Step(30);
  ASSERT_NE(run.Content().savedGamesList, nullptr);
  run.Tap(*run.Content().savedGamesList->button.button);
  run.Step(30);
  // It asks first; cancelling keeps everything.
  AlertCanvas* confirm = LastAlert();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->messageLabel->text,
            "Delete all your progress, on this computer and in the cloud? This cannot be undone.");
  run.Tap(*confirm->leftButton.button);
  run.Settle();
  EXPECT_EQ(run.Player().GetLevel(2), 7);
  // Gives the cancelled question time to close. The list itself stays open, so its delete button
  // can be tapped again without fetching.
  run.Step(40);
  run.Tap(*run.Content().savedGamesList->button.button);
  run.Step(30);
  // The right button confirms and the left one, used above, cancels.
  run.Tap(*LastAlert()->rightButton.button);
  run.Settle();
  std::vector<SavedGame> left;
  // A backend of its own reads the folder, so the check does not rely on what the running game
  // believes.
  FolderCloudBackend look(cloudDir.path);
  ASSERT_EQ(look.FetchAll(left), "");
  EXPECT_TRUE(left.empty());
  EXPECT_EQ(run.Player().GetLevel(0), 0);
  EXPECT_EQ(run.Player().GetLevel(2), 0);
  // The saved record had firstTime false, so true here shows a new record and not just levels set
  // to zero.
  EXPECT_TRUE(run.Player().IsFirstTime());
  // The game ends first and the shared service is reset after it, so nothing running still uses
  // the backend, and the next test starts without one.
  run.boot.reset();
  CloudSaves::Shared().Reset();
}

// "Sync save" (signed in) against a cloud that fails: the loading overlay always ends, and a
// short alert says what happened; a copy that cannot be read is also named in the settings.
TEST(SettingsScreen, EveryCloudFailureEndsTheLoadingOverlayWithAnAlert) {
  // The fake server needs Python, so without it the test is skipped and not failed.
  if (!testing::FakeCloudServer::Available()) GTEST_SKIP() << "no /usr/bin/python3";
  struct Case {
    const char* mode;
    const char* message;  // the start of the alert's text
    const char* account;  // the account line afterwards
  };
  // Only the unreadable copy changes the account line. After a refusal or a server error the
  // player is still shown as signed in.
  const Case cases[] = {
      {"refuse", "The cloud refused the user name or password", "Signed in as ann"},
      {"error500", "Couldn't reach the cloud", "Signed in as ann"},
      {"garbage", "The cloud copy can't be read", "The cloud copy can't be read"},
  };
  // Each mode gets a new server, folder and game, so one failure cannot colour the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    testing::FakeCloudServer server;
    ASSERT_TRUE(server.Started());
    TempDir data;
    WriteSave(data.path, Returning(4));
    CloudSaves::Shared().Reset();
    CloudSaves::Shared().UseBackend(
        std::make_unique<WebDavCloudBackend>(server.Url(), "ann", "any password"));
    SettingsRun run(data.path);
    run.Settle();  // signed in
    ASSERT_TRUE(CloudSaves::Shared().IsSignedIn());
    // The server still works normally here. Signing in and this upload must succeed first, so that
    // the failure set below hits only the sync and there is a copy to be read as garbage.
    run.Player().SaveGame();  // a copy in the cloud to read
    run.Settle();
    server.SetMode(c.mode);
    run.Tap(*run.Content().gameServicesButton);
    // Checked right after the tap, before Settle lets the operation finish and the overlay close.
    EXPECT_NE(GameController::Controller->loadingCanvas, nullptr) << "the overlay is up";
    run.Settle();
    run.Step(40);
    EXPECT_EQ(GameController::Controller->loadingCanvas, nullptr) << "and it ended";
    AlertCanvas* alert = LastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->messageLabel->text.rfind(c.message, 0), 0u) << alert->messageLabel->text;
    EXPECT_EQ(run.Content().accountLabel->text, c.account);
    if (std::string(c.mode) == "garbage") run.Screenshot("settings_cloud_unreadable.png");
    EXPECT_EQ(run.Player().GetLevel(0), 4) << "the local progress stays";
    run.boot.reset();
    CloudSaves::Shared().Reset();
  }
}

TEST(SettingsScreen, TheMapsSettingsPageCarriesTheSameControls) {
  TempDir data;
  WriteSave(data.path, Returning());
  Haptics::Shared().SetControllerAllowed(false);
  // Opens the map instead of settings, so SettingsRun cannot be used and the test boots and steps
  // the game itself.
  GameController::openRequest = {static_cast<int>(SceneType::Map), 0, -1};
  GameBoot boot(data.path);
  RegisterMenuScreens(boot.host->Screens());
  RegisterSettingsScreen(boot.host->Screens());
  MapController* map = nullptr;
  for (int i = 0; i < 600 && !map; ++i) {
    boot.Step(1);
    // The controller is looked for one level below the scene node that bears its name. The outer
    // loop ends with the first frame in which it is found.
    for (const auto& child : boot.host->Tree().Root().Children()) {
      if (child->Name() != MapController::SceneName) continue;
      for (const auto& n : child->Children()) {
        if (auto* m = dynamic_cast<MapController*>(n.get())) map = m;
      }
    }
  }
  ASSERT_NE(map, nullptr);
  boot.Step(60);
  // Page 1 holds the settings. The frames after it let the page settle before its controls are
  // tapped.
  map->scrollSnap->GoToPage(1, false);
  boot.Step(90);
  SettingsContent* content = nullptr;
  for (const auto& n : map->settingsContent->content->Children()) {
    if (auto* c = dynamic_cast<SettingsContent*>(n.get())) content = c;
  }
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->musicSetting->IsOn());
  Vec2 p =
      CanvasLocalToScreen(*content->sfxSetting->button, boot.host->GetViewport()).Apply({0, 0});
  // The same press and release as SettingsRun::Tap, a frame apart.
  boot.host->InjectPointerDown(p);
  boot.Step(1);
  boot.host->InjectPointerUp(p);
  boot.Step(20);
  // The save leaves the sound setting at its default, which is on, so a single tap must turn it
  // off.
  EXPECT_FALSE(PlayerInfoController::Controller->HasSFX())
      << "the page's switch changes the record";
  if (const char* dir = std::getenv("ZIRKA_SHOTS_DIR"))
    boot.backend->SaveScreenshot(std::string(dir) + "/map_settings_page.png");
}

TEST(SettingsScreen, ALongSavedGamesListScrollsToItsLastCopy) {
  TempDir data;
  WriteSave(data.path, Returning());
  SettingsRun run(data.path);
  std::vector<SavedGameItem> items;
  // Each item differs in day and minute. The last one, i = 7, is 8 December at 09:35, which the
  // date checks at the end rely on.
  for (int i = 0; i < 8; ++i)
    items.emplace_back(CivilDateTime{2026, 12, 1 + i, 9, 5 * i, 0}, "pc-" + std::to_string(i),
                       "copy" + std::to_string(i));
  // The list is built directly from made-up items, so no cloud is involved.
  auto* list = SettingsController::Current->Parent()->AddChild<SavedGamesList>();
  list->Setup("Saved games", items, "Delete all progress", Color::White());
  int chosen = -1;
  auto token = list->OnItemSelected.Subscribe([&](int i) { chosen = i; });
  list->Show();
  run.Step(30);
  ASSERT_EQ(list->rows.size(), 8u);
  EXPECT_FALSE(list->rows[7]->ActiveInHierarchy()) << "out of sight below the list";
  // A row's parent is the scrolled content and the parent of that is the ScrollList. The cast is
  // unchecked, so it must follow any change in how the list nests its rows.
  auto* scroll = static_cast<ScrollList*>(list->rows[0]->Parent()->Parent());
  EXPECT_GT(scroll->MaxOffset(), 0.f);
  // The mouse wheel (or a drag) brings the last copy up; a tap on it chooses it.
  Vec2 over = CanvasLocalToScreen(*scroll, run.host().GetViewport()).Apply({0, 0});
  // Six notches with frames between them are enough to reach the end, and the offset must then
  // rest at MaxOffset and not beyond it.
  for (int i = 0; i < 6; ++i) {
    InputEvent wheel;
    wheel.type = InputEventType::Wheel;
    wheel.pointer = over;
    wheel.wheel = {0, -1};
    run.host().InjectEvent(wheel);
    run.Step(10);
  }
  run.Step(40);
  EXPECT_NEAR(scroll->Offset(), scroll->MaxOffset(), 1.f);
  // Rows outside the visible part are inactive, so the last row can be tapped only once it has
  // scrolled into view.
  ASSERT_TRUE(list->rows[7]->ActiveInHierarchy());
  run.Tap(*list->rows[7]);
  EXPECT_EQ(chosen, 7);
  // Only the month name changes with the language here: "Dec" in English and "dic" in Spanish.
  EXPECT_EQ(SavedGamesList::DateText(items[7].dateTime, "en"), "8 Dec 2026, 09:35");
  EXPECT_EQ(SavedGamesList::DateText(items[7].dateTime, "es"), "8 dic 2026, 09:35");
  run.Screenshot("settings_saved_games_long.png");
  // The handler writes to a local variable, so it is removed before that variable goes out of
  // scope.
  list->OnItemSelected.Unsubscribe(token);
}

}  // namespace
}  // namespace zk
