// The player record's cloud copy: every sync reads the copy, merges it with the local store in
// one write, and uploads the merge conditional on the version that was read.
#include <memory>

#include "platform/core/log.h"
#include "platform/storage/save_store.h"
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
    // A save writes the local store once more; then, for a load or a save alike, the copy is
    // read and merged before anything goes up, so nothing another device wrote is lost.
    if (isSaving) SaveLocalPlayerData();
    ReadSavedGame(savedGame);
    return;
  }
  Log(std::string(kTeal) + "Open saved game failed with error: " + error);
  if (isSaving) {
    SaveLocalPlayerData();
  } else {
    LoadLocalPlayerData();
  }
  EndCloudSync(error.empty() ? CloudError(CloudFault::Other, "no saved game") : error);
}

void PlayerInfoController::ReadSavedGame(const SavedGameRef& savedGame) {
  if (!savedGame || !savedGame->IsOpen()) {
    Log("READING: COULD NOT OPEN CLOUD DATA, LOADING LOCAL");
    LoadLocalPlayerData();
    EndCloudSync(CloudError(CloudFault::Other, "the saved game is not open"));
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  CloudSaves::Shared().Read(
      savedGame, [this, alive](SavedGameRef game, const std::string& bytes, const std::string& e) {
        if (alive.expired()) return;
        ReadSavedGameCallback(game, bytes, e);
      });
}

void PlayerInfoController::ReadSavedGameCallback(const SavedGameRef& savedGame,
                                                 const std::string& bytes,
                                                 const std::string& error) {
  if (!error.empty()) {
    // Nothing is written up without a read to merge with: the copy stays as it is.
    Log("READING: COULD NOT READ CLOUD DATA, LOADING LOCAL");
    Log("Cloud data: " + error);
    LoadLocalPlayerData();
    EndCloudSync(error);
    return;
  }
  std::optional<Json> cloud;
  std::optional<Json> merged;
  if (!bytes.empty()) {
    std::string fault;
    cloud = SaveStore::Decode(bytes, &fault, CloudMerge::kMaxStoreBytes);
    if (cloud) merged = MergeCloudStore(*cloud, &fault);
    if (!merged) {
      // A copy that exists but does not read is never replaced: its progress may be all the
      // player has. It stays as it is until it reads again (or the player deletes it).
      Log("READING: COULD NOT READ CLOUD DATA, LOADING LOCAL");
      Log("Cloud data: " + fault + "; the cloud copy is left as it is and nothing is uploaded");
      LoadLocalPlayerData();
      EndCloudSync(CloudError(CloudFault::Unreadable, fault));
      return;
    }
  }
  // Empty bytes: a copy never written changes nothing here.
  LoadLocalPlayerData();
  // What the copy lacks goes up: a save's progress, or an upload that a quit left undone. A
  // copy that is not there is made by a save only (a load after "delete all" makes none).
  const Json local = *SaveStore::Decode(_store->ExportBytes(), nullptr);
  const bool upload = cloud ? *cloud != local : isSaving && _store->HasKey(PlayerData::StoreKey);
  if (!upload) {
    EndCloudSync("");
    return;
  }
  WriteSavedGame(savedGame, SaveStore::Encode(local));
}

std::optional<Json> PlayerInfoController::MergeCloudStore(const Json& cloud, std::string* fault) {
  // The local side includes this frame's pending changes (a new name, a play-time second).
  if (_store->HasKey(PlayerData::StoreKey) && HasPendingRecord()) StoreRecordNow();

  std::optional<Json> merged;
  if (!_store->HasKey(PlayerData::StoreKey)) {
    if (!CloudMerge::ReadRecord(cloud, fault)) return std::nullopt;
    merged = cloud;
    Log("READING: LOCAL didnt exist, but there was a CLOUD save. LOADING CLOUD SAVE");
  } else {
    Json local = Json::object();
    local[PlayerData::StoreKey] = *_store->Get(PlayerData::StoreKey);
    merged = CloudMerge::MergeStores(local, cloud, fault);
    if (!merged) return std::nullopt;
    PlayerData mine, theirs;
    LoadPlayerData(local[PlayerData::StoreKey], mine);
    LoadPlayerData(cloud[PlayerData::StoreKey], theirs);
    Log(PlayerProgress::IsBetter(theirs, mine)
            ? "READING: CLOUD was better than LOCAL. LOADING CLOUD SAVE"
            : "READING: LOCAL was better than CLOUD. LOADING LOCAL SAVE");
  }
  // One atomic write of the merge: a crash leaves the old store or the merged one, never the
  // cloud's copy alone.
  if (!_store->ImportBytes(SaveStore::Encode(*merged))) {
    if (fault) *fault = "the merge could not be stored";
    return std::nullopt;
  }
  // The store now holds the merge: the live record's own pending state must not overwrite it
  // when the local load runs.
  _recordDirty = false;
  _unsavedPlayTime = 0;
  return merged;
}

void PlayerInfoController::WriteSavedGame(const SavedGameRef& savedGame, const std::string& bytes) {
  if (!savedGame || !savedGame->IsOpen()) {
    Log("PERSITENCE: The Saved Game is not open, trying to opening it again and save.");
    EndCloudSync(CloudError(CloudFault::Other, "the saved game is not open"));
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  CloudSaves::Shared().Write(
      savedGame, bytes,
      [this, alive, bytes](SavedGameRef game, const std::string& error,
                           const std::string& written) {
        if (alive.expired()) return;
        if (game && game->writeRounds > 1)
          Log("Cloud: another device wrote the copy meanwhile; merged again (" +
              std::to_string(game->writeRounds - 1) + " more round" +
              (game->writeRounds > 2 ? "s" : "") + ")");
        if (!error.empty()) {
          Log("PERSITENCE: Writing saved game data failed with error: " + error);
          EndCloudSync(error);
          return;
        }
        Log("PERSITENCE: Cloud Saved Game Data has been written successfully!");
        // The copy took in another device's progress on the way up: so does this one.
        if (written != bytes) {
          if (auto cloud = SaveStore::Decode(written, nullptr, CloudMerge::kMaxStoreBytes)) {
            if (MergeCloudStore(*cloud, nullptr)) LoadLocalPlayerData();
          }
        }
        EndCloudSync("");
      });
}

void PlayerInfoController::EndCloudSync(const std::string& error) {
  lastCloudFault = CloudFaultOf(error);
  if (lastCloudFault == CloudFault::None) {
    if (OnLoadCloudData.HasListeners()) OnLoadCloudData.Raise();
  } else if (OnCloudSyncFailed.HasListeners()) {
    OnCloudSyncFailed.Raise(lastCloudFault);
  }
}

}  // namespace zk
