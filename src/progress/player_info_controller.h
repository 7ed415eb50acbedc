// The one object through which the game reads and changes the player record: progress,
// unlocking, hints, daily results, switches, play time, and the local save.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/services/cloud_saves.h"
#include "platform/storage/save_store.h"
#include "record/player_data.h"

namespace zk {

// What the player is told about the save after it was read: once per load, when progress
// could not be read whole or nothing will be saved.
struct SaveNotice {
  enum class Kind {
    CannotOpen,   // the save (or its backup) exists but may not be read: nothing is written
    ReadOnly,     // the data folder cannot be written (or its lock taken): nothing is written
    BackupUsed,   // the save was damaged: its backup stands in (the last changes are missing)
    PartUsed,     // only part of the save could be read
    NothingUsed,  // the save and its backup are damaged: a new record
  };
  Kind kind = Kind::CannotOpen;
  // The file that cannot be opened, the folder, or where the damaged files are (", " between).
  std::string path;
  std::string why;  // CannotOpen and ReadOnly: the reason, in lower case ("permission denied")

  bool operator==(const SaveNotice&) const = default;
};

// Every change is written at once under its single-value key, and the whole record is
// stored under "PlayerData" and the save file written at the end of the frame in which it
// changed, so a crash loses at most that frame's change. Play time alone is written every
// PlayTimeFlushInterval seconds (and with every other change). Pausing or quitting also
// saves the record (SaveTotalPlayTime, then SaveGame).
//
// A save file whose record cannot be read whole is never taken as the backup: the store
// uses the backup, and keeps the bad file aside before writing (see SaveStore). A save that
// cannot be opened, a data folder that cannot be written and one whose lock could not be
// taken (DataFolder::WritesBlocked) keep the files as they are for the whole run. Each of
// these is told once through OnSaveNotice.
//
// The first controller created is `Controller` and owns the save file. A later one keeps its
// record in memory only and never writes the file.
class PlayerInfoController : public Node {
 public:
  static inline PlayerInfoController* Controller = nullptr;

  // Raised by SetSound, SetMusic and SetVibration with the new state.
  static inline Event<bool> OnChangeSfx;
  static inline Event<bool> OnChangeMusic;
  static inline Event<bool> OnChangeVibration;
  // Raised when a cloud sync has ended well: the copy was read, merged into the local store
  // and loaded, and what the cloud lacked was written up.
  static inline Event<> OnLoadCloudData;
  // Raised instead when a cloud sync ended in a fault (the local store is kept and loaded).
  static inline Event<CloudFault> OnCloudSyncFailed;
  // Raised with true when the save file cannot be written (progress is not being kept) and
  // with false when writing works again.
  static inline Event<bool> OnSaveFailing;
  // Raised at the end of the first frame with a listener after a load that has something to
  // tell (see SaveNotice).
  static inline Event<SaveNotice> OnSaveNotice;

  static constexpr float PlayTimeInterval = 1.f;  // seconds per play-time step
  // Play time alone makes a whole-record write at most this often (seconds).
  static constexpr int PlayTimeFlushInterval = 30;

  // `saveFile`: the save store's file; empty = "save.dat" in the data folder. The record is
  // loaded when the controller wakes (on being added to the tree).
  explicit PlayerInfoController(std::filesystem::path saveFile = {},
                                std::string name = "PlayerInfoController");
  ~PlayerInfoController() override;

  PlayerData playerData;
  bool isReady = false;
  bool isSaving = false;     // the pending cloud open is for a save (true) or a load (false)
  SavedGameRef mySavedGame;  // the cloud saved game opened last
  // How the last cloud sync ended (Unreadable: the copy cannot be read and nothing goes up).
  CloudFault lastCloudFault = CloudFault::None;

  // --- life and loading
  bool GetIsReady() const { return isReady; }
  // Loads the record: locally while the cloud service is not signed in, else by opening the
  // cloud copy and merging it with the local store (results on later frames).
  void LoadSave();
  // Deletes the save file, then starts over with a fresh record and loads again.
  void ResetPlayerData();
  bool HasSaveData() const;
  // Adds worlds "0".."5" at 0 and writes "worldStates".
  void InitSaveData();

  // --- tutorial, privacy, name
  bool IsFirstTime() const { return playerData.info.firstTime; }
  void RemoveFirstTime();
  void ResetFirstTime();
  bool IsPrivacyPolicyAccepted() const { return playerData.info.privacyPolicy; }
  void AcceptPrivacyPolicy();
  void SetUsername(const std::string& name);
  // The cloud copy's name; named after the signed-in account's id the first time (and
  // written under "saveGameName").
  std::string GetSavedGameName();
  void SetSavedGameName(const std::string& name);

  // --- switches
  bool HasSFX() const { return playerData.settings.sfx; }
  bool HasMusic() const { return playerData.settings.music; }
  bool HasVibration() const { return playerData.settings.vibration; }
  void SetSound(bool on);
  void SetMusic(bool on);
  void SetVibration(bool on);

  // --- hints (counted per device as earned and spent, so that two devices' hints merge)
  int GetHints() const { return playerData.info.hints; }
  // The device the hints are counted for: this data folder's device id unless a test sets one.
  const std::string& HintDevice();
  void SetHintDevice(std::string device) { _hintDevice = std::move(device); }
  void AddHints(int count);
  // Takes one hint (never below zero).
  void RemoveHint();

  // --- worlds and levels
  bool IsUnlockWorld(int world) const;
  // Day index 0..4 opens with world dayIndex's first solved level; 5 and 6 with world 5.
  bool IsUnlockChallenge(int dayIndex) const;
  // 0 while the world is locked, else its progress value (the next level to play).
  int GetLevel(int world) const;
  // Records a solved map level: the world's progress value becomes level + 1, unless the
  // stored value is already higher (replaying an earlier level never lowers it).
  void SaveLevel(int world, int level);

  // --- daily results
  WeekScore& GetWeekScore(const std::string& weekKey);
  ScoreData GetDailyScore(const std::string& weekKey, int dayIndex);
  // Replaces the day's result and writes "weekScores".
  void SaveDailyScore(const std::string& weekKey, int dayIndex, ScoreData score);

  // --- rate prompt
  bool IsRateDone() const { return playerData.info.isRateDone; }
  bool ShouldShowRateMe() const;
  void IncreaseRateCount();
  void ResetRateCount();
  // The player rated or declined for good: the app's version is kept.
  void UserRatedGame();

  // --- saving and play time
  // Stores the whole record and writes the save file; when signed in, then uploads the whole
  // store to the cloud copy.
  void SaveGame();
  void SaveTotalPlayTime();
  // Restarts the play-time count with a fresh 1-second phase (not while paused).
  void LoadTimers();
  // One more second of play time.
  void UpdateTime();
  void SaveLocalPlayerData();
  void LoadLocalPlayerData();

  // --- cloud copy (player_cloud_sync.cpp)
  bool IsSignedIn() const;
  void OpenSavedGame();
  void OpenSavedGameCallback(const SavedGameRef& savedGame, const std::string& error);
  void ReadSavedGame(const SavedGameRef& savedGame);
  // The merge of a read cloud copy with the local store, the local load, and the upload of
  // the merge when the copy lacks something (conditional on the version read). A copy that
  // does not read is left as it is and nothing goes up.
  void ReadSavedGameCallback(const SavedGameRef& savedGame, const std::string& bytes,
                             const std::string& error);
  void WriteSavedGame(const SavedGameRef& savedGame, const std::string& bytes);
  bool IsPlayTimeRunning() const { return _timerRunning; }

  // --- application state (called by the game controller)
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  // Stores the record when it changed and writes the save file when anything is pending.
  // Runs at the end of every frame; callers need not call it.
  void FlushChanges();
  bool HasUnsavedChanges() const;
  SaveStore& Store() { return *_store; }
  bool OwnsSaveFile() const { return _shared; }
  // What the last load has to tell the player (none when all is well).
  const std::optional<SaveNotice>& LoadNotice() const { return _loadNotice; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update(float dt) override;

 private:
  Routine FlushAtEndOfFrames();
  void ReportSaveState();
  void StartUp();
  template <class T>
  void Write(const char* key, const T& value);
  void MarkChanged() { _recordDirty = true; }
  // The live record holds something the store does not (a change, or counted seconds).
  bool HasPendingRecord() const;
  // Stores the live record and writes the file now.
  void StoreRecordNow();

  // Merges a decoded cloud store into the local store in one write; the merged store, or
  // nullopt (with `fault`) when the cloud's record does not read.
  std::optional<Json> MergeCloudStore(const Json& cloud, std::string* fault);
  // The end of a cloud chain: `error` "" raises OnLoadCloudData, else OnCloudSyncFailed.
  void EndCloudSync(const std::string& error);

  std::unique_ptr<SaveStore> _store;
  // Cloud results may arrive after this controller is gone: they check this first.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  bool _shared = false;
  bool _recordDirty = false;
  bool _paused = false;
  bool _timerRunning = false;
  float _timerElapsed = 0;
  int _unsavedPlayTime = 0;  // seconds counted since the record was last stored
  bool _reportedFailing = false;
  std::optional<SaveNotice> _loadNotice;
  bool _noticePending = false;  // not yet raised
  RoutineHandle _flushRoutine = 0;
  std::string _hintDevice;
};

}  // namespace zk
