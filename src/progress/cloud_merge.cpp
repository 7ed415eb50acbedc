// Cloud copies of the save store: trusted reading, and the merge of two copies.
#include "progress/cloud_merge.h"

#include "platform/storage/save_store.h"
#include "record/player_progress.h"

namespace zk {

namespace {

// The store's own keys: the record and its single-value entries, a dozen or so.
constexpr std::size_t kMaxStoreKeys = 256;

// A count of entries past what a player's record can hold, checked before anything is read.
std::string Oversized(const Json& store, const Json& record) {
  if (store.size() > kMaxStoreKeys) return std::to_string(store.size()) + " keys in the store";
  auto info = record.find("info");
  if (info == record.end() || !info->is_object()) return "";
  struct Limit {
    const char* member;
    std::size_t most;
  };
  for (Limit l :
       {Limit{"worldStates", CloudMerge::kMaxWorldEntries},
        Limit{"weekScores", CloudMerge::kMaxWeeks}, Limit{"hintCounts", CloudMerge::kMaxDevices}}) {
    auto it = info->find(l.member);
    if (it != info->end() && it->is_object() && it->size() > l.most)
      return std::to_string(it->size()) + " entries in " + l.member;
  }
  return "";
}

}  // namespace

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
  if (std::string big = Oversized(store, *it); !big.empty()) {
    if (fault) *fault = "larger than a player's record (" + big + ")";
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
  auto store = SaveStore::Decode(bytes, fault, kMaxStoreBytes);
  if (!store) return std::nullopt;
  return ReadRecord(*store, fault);
}

std::optional<Json> CloudMerge::MergeStores(const Json& local, const Json& cloud,
                                            std::string* fault) {
  std::optional<PlayerData> theirs = ReadRecord(cloud, fault);
  if (!theirs) return std::nullopt;
  Json out = cloud;
  auto it = local.find(PlayerData::StoreKey);
  if (it == local.end()) return out;
  // The local record was written by this game; what of it does not read keeps its default.
  PlayerData mine;
  LoadPlayerData(*it, mine);
  std::string error;
  auto tree = ToJson(PlayerProgress::Merge(mine, *theirs), &error);
  if (!tree) {
    if (fault) *fault = error;
    return std::nullopt;
  }
  out[PlayerData::StoreKey] = std::move(*tree);
  return out;
}

std::string CloudMerge::ResolveStores(const std::string& current, const std::string& incoming) {
  auto incomingStore = SaveStore::Decode(incoming, nullptr, kMaxStoreBytes);
  if (!incomingStore || !ReadRecord(*incomingStore)) return "";
  if (current.empty()) return incoming;
  auto currentStore = SaveStore::Decode(current, nullptr, kMaxStoreBytes);
  if (!currentStore) return "";
  auto merged = MergeStores(*incomingStore, *currentStore);
  return merged ? SaveStore::Encode(*merged) : std::string();
}

}  // namespace zk
