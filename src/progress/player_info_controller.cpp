// The player progress controller: record changes, their single-value writes, the per-frame
// whole-record save, the play-time count and the local load and save.
#include "progress/player_info_controller.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"
#include "platform/services/device.h"
#include "platform/storage/files.h"
#include "progress/cloud_merge.h"
#include "record/player_progress.h"

namespace zk {

using Info = PlayerData::Keys::Info;
using SettingsKeys = PlayerData::Keys::Settings;

namespace {

// The store's judgement of a save file: only a file whose record reads whole may stand in
// for the player's progress (and become the backup).
SaveStore::Check CheckStore(const Json& store) {
  auto it = store.find(PlayerData::StoreKey);
  std::vector<std::string> faults;
  StoredRecord read = CheckStoredPlayerData(it == store.end() ? nullptr : &*it, &faults);
  SaveStore::Check check;
  for (const auto& f : faults) check.fault += (check.fault.empty() ? "" : "; ") + f;
  if (read == StoredRecord::Partial) check.verdict = SaveStore::Check::Verdict::Partial;
  if (read == StoredRecord::Unreadable) check.verdict = SaveStore::Check::Verdict::Unreadable;
  return check;
}

std::string LowerFirst(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// What a store's last read has to tell the player.
std::optional<SaveNotice> NoticeOf(const SaveStore& store) {
  using Kind = SaveNotice::Kind;
  const SaveStore::Blocked& blocked = store.WritesBlocked();
  if (blocked.kind != SaveStore::Blocked::Kind::None) {
    return SaveNotice{
        blocked.kind == SaveStore::Blocked::Kind::CannotOpen ? Kind::CannotOpen : Kind::ReadOnly,
        blocked.path.string(), LowerFirst(blocked.why)};
  }
  const auto damaged = store.DamagedFiles();
  if (damaged.empty()) return std::nullopt;
  SaveNotice notice;
  switch (store.LoadedFrom()) {
    case SaveStore::Source::Main:
      return std::nullopt;
    case SaveStore::Source::Backup:
      notice.kind = Kind::BackupUsed;
      break;
    case SaveStore::Source::PartialMain:
    case SaveStore::Source::PartialBackup:
      notice.kind = Kind::PartUsed;
      break;
    case SaveStore::Source::Nothing:
      notice.kind = Kind::NothingUsed;
      break;
  }
  for (const auto& file : damaged) notice.path += (notice.path.empty() ? "" : ", ") + file.string();
  return notice;
}

}  // namespace

PlayerInfoController::PlayerInfoController(std::filesystem::path saveFile, std::string name)
    : Node(std::move(name)) {
  if (!Controller) {
    Controller = this;
    _shared = true;
    // Conflict copies and racing writes are settled by the same rule as a cloud read.
    CloudSaves::Shared().SetConflictResolver(&CloudMerge::ResolveStores);
  }
  // Only the shared controller touches the file: two stores over one file would overwrite
  // each other's changes.
  if (_shared) {
    // The data folder's save also heeds what the folder allows (its lock, its permissions).
    std::string readOnly;
    if (saveFile.empty()) readOnly = DataFolder::WritesBlocked().value_or("");
    _store = std::make_unique<SaveStore>(saveFile.empty() ? SaveStore::DefaultPath() : saveFile,
                                         &CheckStore, std::move(readOnly));
  } else {
    _store = std::make_unique<SaveStore>(std::filesystem::path{});
  }
}

PlayerInfoController::~PlayerInfoController() {
  if (_shared) FlushChanges();
  if (Controller == this) Controller = nullptr;
}

void PlayerInfoController::Awake() {
  if (!_shared) Log("PlayerInfoController: another controller is active; this one does not save");
  StartUp();
}

void PlayerInfoController::StartUp() {
  isReady = false;
  playerData = PlayerData{};
  _recordDirty = false;
  LoadSave();
  _loadNotice.reset();
  if (_shared) {
    // The damaged file goes aside now, so the player can be told where it is.
    _store->KeepDamagedAside();
    _loadNotice = NoticeOf(*_store);
    if (_loadNotice)
      Log("PERSISTENCE: the player is told: " + _store->FilePath().string() +
          (_store->IsBlocked() ? " is not written this run" : " was damaged"));
  }
  _noticePending = _loadNotice.has_value();
  isReady = true;
}

void PlayerInfoController::OnEnable() {
  // Routines stop when the node is disabled; the end-of-frame save starts again here.
  if (_shared && SceneTree::Current()) {
    if (_flushRoutine == 0 || !SceneTree::Current()->Routines().IsRunning(_flushRoutine)) {
      _flushRoutine = StartRoutine(FlushAtEndOfFrames());
    }
  }
}

Routine PlayerInfoController::FlushAtEndOfFrames() {
  while (true) {
    co_await EndOfFrame();
    FlushChanges();
    ReportSaveState();
  }
}

void PlayerInfoController::ReportSaveState() {
  if (_noticePending && _loadNotice && OnSaveNotice.HasListeners()) {
    _noticePending = false;
    OnSaveNotice.Raise(*_loadNotice);
  }
  const bool failing = _store->IsFailing();
  if (failing == _reportedFailing) return;
  _reportedFailing = failing;
  if (OnSaveFailing.HasListeners()) OnSaveFailing.Raise(failing);
}

void PlayerInfoController::Update(float dt) {
  _store->Tick(dt);  // the wait before a failed write is tried again
  if (!_timerRunning || _paused) return;
  // Accumulated frame time, so long frames still count every second; the tolerance absorbs
  // float sums of 1/60 s frames.
  constexpr float kTolerance = 1e-4f;
  _timerElapsed += dt;
  while (_timerRunning && _timerElapsed + kTolerance >= PlayTimeInterval) {
    _timerElapsed -= PlayTimeInterval;
    UpdateTime();
  }
}

template <class T>
void PlayerInfoController::Write(const char* key, const T& value) {
  _store->Save(key, Json(value));
  MarkChanged();
}

bool PlayerInfoController::HasPendingRecord() const {
  // Play-time seconds wait for the calm write; a reload or a merge must not lose them.
  return _recordDirty || _unsavedPlayTime > 0;
}

void PlayerInfoController::StoreRecordNow() {
  _recordDirty = true;
  FlushChanges();
}

bool PlayerInfoController::HasUnsavedChanges() const {
  return _recordDirty || _store->IsDirty();
}

void PlayerInfoController::FlushChanges() {
  if (_recordDirty) {
    _store->Save(PlayerData::StoreKey, playerData);
    _recordDirty = false;
    _unsavedPlayTime = 0;
  }
  if (_shared) _store->FlushIfDirty();
}

// --- life and loading

void PlayerInfoController::ResetPlayerData() {
  _store->DeleteAll();
  StartUp();
}

bool PlayerInfoController::HasSaveData() const {
  return PlayerProgress::HasSaveData(playerData);
}

void PlayerInfoController::InitSaveData() {
  PlayerProgress::InitSaveData(playerData);
  Write(Info::worldStates, playerData.info.worldStates);
}

void PlayerInfoController::SaveLocalPlayerData() {
  Log("PERSITENCE: Save LOCAL data");
  _recordDirty = true;
  FlushChanges();
  // An explicit save (pause, quit) does not wait out the retry wait of a failing write.
  if (_shared && _store->IsDirty()) _store->Flush();
  LoadTimers();
}

void PlayerInfoController::LoadLocalPlayerData() {
  // Changes of this frame are stored first: every change is kept on disk, so a reload must
  // not undo one made just before it (a sign-in sets the name, then reloads).
  if (HasPendingRecord()) StoreRecordNow();
  if (!_store->HasKey(PlayerData::StoreKey)) {
    Log("PERSISTENCE: NO KEY FOUNDED! Creating new SAVE!");
    // A first session counts from its first second: its play time decides cloud merges.
    LoadTimers();
    return;
  }
  Log("PERSISTENCE: Loading LOCAL data");
  if (const Json* tree = _store->Find(PlayerData::StoreKey)) {
    std::vector<std::string> faults;
    LoadPlayerData(*tree, playerData, &faults);
    for (const auto& f : faults) Log("PERSISTENCE: PlayerData member kept at its value: " + f);
  }
  LoadTimers();
}

// --- tutorial, privacy, name

void PlayerInfoController::RemoveFirstTime() {
  playerData.info.firstTime = false;
  Write(Info::firstTime, playerData.info.firstTime);
}

void PlayerInfoController::ResetFirstTime() {
  playerData.info.firstTime = true;
  Write(Info::firstTime, playerData.info.firstTime);
}

void PlayerInfoController::AcceptPrivacyPolicy() {
  playerData.info.privacyPolicy = true;
  Write(Info::privacyPolicy, playerData.info.privacyPolicy);
}

void PlayerInfoController::SetUsername(const std::string& name) {
  playerData.info.name = name;
  Write(Info::name, playerData.info.name);
}

void PlayerInfoController::SetSavedGameName(const std::string& name) {
  playerData.info.savedGameName = name;
  Write(Info::saveGameName, playerData.info.savedGameName);
}

// --- switches

void PlayerInfoController::SetSound(bool on) {
  playerData.settings.sfx = on;
  Write(SettingsKeys::sfx, on);
  if (OnChangeSfx.HasListeners()) OnChangeSfx.Raise(on);
}

void PlayerInfoController::SetMusic(bool on) {
  playerData.settings.music = on;
  Write(SettingsKeys::music, on);
  if (OnChangeMusic.HasListeners()) OnChangeMusic.Raise(on);
}

void PlayerInfoController::SetVibration(bool on) {
  playerData.settings.vibration = on;
  Write(SettingsKeys::vibration, on);
  if (OnChangeVibration.HasListeners()) OnChangeVibration.Raise(on);
}

// --- hints

const std::string& PlayerInfoController::HintDevice() {
  if (_hintDevice.empty()) _hintDevice = Device::Shared().DeviceId();
  return _hintDevice;
}

void PlayerInfoController::AddHints(int count) {
  PlayerProgress::AddHints(playerData, count, HintDevice());
  Write(Info::hints, playerData.info.hints);
  Write(Info::hintCounts, playerData.info.hintCounts);
}

void PlayerInfoController::RemoveHint() {
  if (!PlayerProgress::RemoveHint(playerData, HintDevice())) return;
  Write(Info::hints, playerData.info.hints);
  Write(Info::hintCounts, playerData.info.hintCounts);
}

// --- worlds and levels

bool PlayerInfoController::IsUnlockWorld(int world) const {
  return PlayerProgress::IsUnlockWorld(playerData, world);
}

bool PlayerInfoController::IsUnlockChallenge(int dayIndex) const {
  return PlayerProgress::IsUnlockChallenge(playerData, dayIndex);
}

int PlayerInfoController::GetLevel(int world) const {
  return PlayerProgress::GetLevel(playerData, world);
}

void PlayerInfoController::SaveLevel(int world, int level) {
  // Compared with the stored value, not GetLevel: a locked world reads 0 there.
  if (level < PlayerProgress::GetWorldProgress(playerData, world)) return;
  if (!PlayerProgress::SaveLevel(playerData, world, level)) return;
  Write(Info::worldStates, playerData.info.worldStates);
}

// --- daily results

WeekScore& PlayerInfoController::GetWeekScore(const std::string& weekKey) {
  return PlayerProgress::GetWeekScore(playerData, weekKey);
}

ScoreData PlayerInfoController::GetDailyScore(const std::string& weekKey, int dayIndex) {
  return PlayerProgress::GetDailyScore(playerData, weekKey, dayIndex);
}

void PlayerInfoController::SaveDailyScore(const std::string& weekKey, int dayIndex,
                                          ScoreData score) {
  if (!PlayerProgress::SaveDailyScore(playerData, weekKey, dayIndex, score)) return;
  Write(Info::weekScores, playerData.info.weekScores);
}

// --- rate prompt

bool PlayerInfoController::ShouldShowRateMe() const {
  return PlayerProgress::ShouldShowRateMe(playerData);
}

void PlayerInfoController::IncreaseRateCount() {
  PlayerProgress::IncreaseRateCount(playerData);
  Write(Info::rateCount, playerData.info.rateCount);
}

void PlayerInfoController::ResetRateCount() {
  PlayerProgress::ResetRateCount(playerData);
  Write(Info::rateCount, playerData.info.rateCount);
}

void PlayerInfoController::UserRatedGame() {
  PlayerProgress::UserRatedGame(playerData, Device::AppVersion());
  Write(Info::ratedVersion, playerData.info.ratedVersion);
  Write(Info::isRateDone, playerData.info.isRateDone);
}

// --- saving and play time

void PlayerInfoController::SaveTotalPlayTime() {
  _store->Save(Info::totalPlayTime, Json(playerData.info.totalPlayTime));
}

void PlayerInfoController::LoadTimers() {
  _timerElapsed = 0;
  // The count stops while the app is paused; returning from pause starts it again.
  _timerRunning = !_paused;
}

void PlayerInfoController::UpdateTime() {
  PlayerProgress::UpdateTime(playerData);
  // Seconds alone are no reason to rewrite the file each second; they go with the next real
  // change, at pause and quit, or after PlayTimeFlushInterval of them.
  if (++_unsavedPlayTime >= PlayTimeFlushInterval) MarkChanged();
}

void PlayerInfoController::OnApplicationPause(bool paused) {
  if (paused) {
    _paused = true;
    _timerRunning = false;
    SaveTotalPlayTime();
    SaveGame();
  } else {
    _paused = false;
    LoadTimers();
  }
}

void PlayerInfoController::OnApplicationQuit() {
  SaveTotalPlayTime();
  SaveGame();
}

}  // namespace zk
