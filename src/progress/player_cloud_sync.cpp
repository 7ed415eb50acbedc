// The player record's cloud copy: save and load through the cloud service, and the merge of a
// cloud copy with the local store by play time.
#include <memory>

#include "platform/core/log.h"
#include "progress/cloud_merge.h"
#include "progress/player_info_controller.h"
#include "record/player_progress.h"

namespace zk {

namespace {
const char* const kTeal = "<b><color=teal>PERSISTENCE \u25BA </color></b> ";
}

bool PlayerInfoController::IsSignedIn() const {
  return _shared && CloudSaves::Shared().IsSignedIn();
}

void PlayerInfoController::LoadSave() {
  if (!IsSignedIn()) {
    LoadLocalPlayerData();
    return;
  }
  isSaving = false;
  OpenSavedGame();
}

void PlayerInfoController::SaveGame() {
  SaveLocalPlayerData();
  if (!IsSignedIn()) return;
  isSaving = true;
  OpenSavedGame();
}

std::string PlayerInfoController::GetSavedGameName() {
  if (playerData.info.savedGameName.empty()) {
    SetSavedGameName(CloudSaves::Shared().IsSignedIn() ? CloudSaves::Shared().LocalUser().id
                                                       : std::string());
  }
  return playerData.info.savedGameName;
}

void PlayerInfoController::OpenSavedGame() {
  std::weak_ptr<bool> alive = _alive;
  CloudSaves::Shared().Open(GetSavedGameName(),
                            [this, alive](SavedGameRef game, const std::string& error) {
                              if (alive.expired()) return;
                              OpenSavedGameCallback(game, error);
                            });
}

void PlayerInfoController::OpenSavedGameCallback(const SavedGameRef& savedGame,
                                                 const std::string& error) {
  if (error.empty() && savedGame) {
    Log(std::string(kTeal) + "Saved game opened successfully!");
    mySavedGame = savedGame;
    if (!isSaving) {
      ReadSavedGame(savedGame);
    } else {
      SaveLocalPlayerData();
      WriteSavedGame(mySavedGame, _store->ExportBytes());
    }
    return;
  }
  Log(std::string(kTeal) + "Open saved game failed with error: " + error);
  if (isSaving) {
    SaveLocalPlayerData();
  } else {
    LoadLocalPlayerData();
  }
}

void PlayerInfoController::ReadSavedGame(const SavedGameRef& savedGame) {
  if (!savedGame || !savedGame->IsOpen()) {
    Log("READING: COULD NOT OPEN CLOUD DATA, LOADING LOCAL");
    LoadLocalPlayerData();
    if (OnLoadCloudData.HasListeners()) OnLoadCloudData.Raise();
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  CloudSaves::Shared().Read(
      savedGame, [this, alive](SavedGameRef game, const std::string& bytes, const std::string& e) {
        if (alive.expired()) return;
        ReadSavedGameCallback(game, bytes, e);
      });
}

void PlayerInfoController::ReadSavedGameCallback(const SavedGameRef&, const std::string& bytes,
                                                 const std::string& error) {
  if (!error.empty()) {
    Log("READING: COULD NOT READ CLOUD DATA, LOADING LOCAL");
    Log("Cloud data: " + error);
  } else if (!bytes.empty()) {
    MergeCloudBytes(bytes);
  }
  // Empty bytes: a copy never written changes nothing.
  LoadLocalPlayerData();
  if (OnLoadCloudData.HasListeners()) OnLoadCloudData.Raise();
}

void PlayerInfoController::MergeCloudBytes(const std::string& bytes) {
  // Bytes that do not read whole never touch the local store.
  std::string fault;
  std::optional<PlayerData> cloud = CloudMerge::ReadRecordBytes(bytes, &fault);
  if (!cloud) {
    Log("READING: COULD NOT READ CLOUD DATA, LOADING LOCAL");
    Log("Cloud data: " + fault);
    return;
  }
  // The local side includes this frame's pending changes (a new name, a play-time second).
  if (_store->HasKey(PlayerData::StoreKey) && HasPendingRecord()) StoreRecordNow();

  if (!_store->HasKey(PlayerData::StoreKey)) {
    if (!_store->ImportBytes(bytes)) return;
    Log("READING: LOCAL didnt exist, but there was a CLOUD save. LOADING CLOUD SAVE");
  } else {
    PlayerData local;
    if (auto tree = _store->Get(PlayerData::StoreKey)) LoadPlayerData(*tree, local);
    if (!_store->ImportBytes(bytes)) return;
    PlayerData kept;
    if (PlayerProgress::IsBetter(*cloud, local)) {
      Log("READING: CLOUD was better than LOCAL. LOADING CLOUD SAVE");
      kept = PlayerProgress::KeepProgress(*cloud, local);
    } else {
      kept = PlayerProgress::KeepProgress(local, *cloud);
      Log("READING: LOCAL was better than CLOUD. LOADING LOCAL SAVE");
    }
    // The winner's record, with the other side's solved levels and finished days; the other
    // keys stay as the cloud brought them.
    if (kept != *cloud) _store->Save(PlayerData::StoreKey, kept);
  }
  if (_shared) _store->FlushIfDirty();
  // The store now holds the merge: the live record's own pending state must not overwrite it
  // when the local load runs.
  _recordDirty = false;
}

void PlayerInfoController::WriteSavedGame(const SavedGameRef& savedGame, const std::string& bytes) {
  if (!savedGame || !savedGame->IsOpen()) {
    Log("PERSITENCE: The Saved Game is not open, trying to opening it again and save.");
    return;
  }
  CloudSaves::Shared().Write(savedGame, bytes, [](SavedGameRef, const std::string& error) {
    if (error.empty()) {
      Log("PERSITENCE: Cloud Saved Game Data has been written successfully!");
    } else {
      Log("PERSITENCE: Writing saved game data failed with error: " + error);
    }
  });
}

}  // namespace zk
