// Cloud copies of the save store: trusted reading and the conflict resolver.
#include "progress/cloud_merge.h"

#include "platform/storage/save_store.h"
#include "record/player_progress.h"

namespace zk {

std::optional<PlayerData> CloudMerge::ReadRecord(const Json& store, std::string* fault) {
  auto it = store.find(PlayerData::StoreKey);
  if (it == store.end()) {
    if (fault) *fault = "no \"PlayerData\" in the store";
    return std::nullopt;
  }
  if (!it->is_object()) {
    if (fault) *fault = "\"PlayerData\" is not an object";
    return std::nullopt;
  }
  PlayerData record;
  std::vector<std::string> faults;
  LoadPlayerData(*it, record, &faults);
  if (!faults.empty()) {
    if (fault) *fault = "\"PlayerData\" does not read: " + faults.front();
    return std::nullopt;
  }
  return record;
}

std::optional<PlayerData> CloudMerge::ReadRecordBytes(const std::string& bytes,
                                                      std::string* fault) {
  auto store = SaveStore::Decode(bytes, fault);
  if (!store) return std::nullopt;
  return ReadRecord(*store, fault);
}

std::string CloudMerge::ResolveStores(const std::string& current, const std::string& incoming) {
  auto currentStore = SaveStore::Decode(current, nullptr);
  auto incomingStore = SaveStore::Decode(incoming, nullptr);
  std::optional<PlayerData> a = currentStore ? ReadRecord(*currentStore) : std::nullopt;
  std::optional<PlayerData> b = incomingStore ? ReadRecord(*incomingStore) : std::nullopt;
  if (!b) return current;
  if (!a) return incoming;
  const bool incomingWins = PlayerProgress::IsBetter(*b, *a);
  Json store = incomingWins ? *incomingStore : *currentStore;
  PlayerData record =
      incomingWins ? PlayerProgress::KeepProgress(*b, *a) : PlayerProgress::KeepProgress(*a, *b);
  Json tree;
  std::string error;
  if (auto t = ToJson(record, &error))
    tree = std::move(*t);
  else
    return incomingWins ? incoming : current;
  store[PlayerData::StoreKey] = std::move(tree);
  return SaveStore::Encode(store);
}

}  // namespace zk
