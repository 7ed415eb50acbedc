// Reading a cloud copy of the save store and merging two copies into one that loses nothing.
#pragma once

#include <optional>
#include <string>

#include "platform/core/json_io.h"
#include "record/player_data.h"

namespace zk {

struct CloudMerge {
  // Larger than any record a player makes: a copy past these is not a player's and is refused.
  static constexpr std::size_t kMaxStoreBytes = 1u << 20;  // decompressed
  static constexpr std::size_t kMaxWorldEntries = 64;
  static constexpr std::size_t kMaxWeeks = 5000;  // about a century of weeks
  static constexpr std::size_t kMaxDevices = 1000;

  // The record stored under "PlayerData" in a decoded store; nullopt (with `fault`) when it
  // is missing, any member does not read (a copy that does not read whole is not trusted), or
  // it is larger than a player's record can be.
  static std::optional<PlayerData> ReadRecord(const Json& store, std::string* fault = nullptr);
  // Store bytes → the record, or nullopt with `fault` ("not gzip", "PlayerData missing", ...).
  static std::optional<PlayerData> ReadRecordBytes(const std::string& bytes,
                                                   std::string* fault = nullptr);

  // The merged store: the cloud's store (its single-value keys, as the cloud brought them)
  // with the two records merged by PlayerProgress::Merge (a tie in play time keeps the local
  // one's name and switches). With no local record, the cloud's store as it is. Nullopt (with
  // `fault`) when the cloud's store or record does not read.
  static std::optional<Json> MergeStores(const Json& local, const Json& cloud,
                                         std::string* fault = nullptr);

  // The cloud service's resolver over two exported stores: `current` is in the account,
  // `incoming` is what this device writes; MergeStores(incoming, current) as bytes. An empty
  // `current` gives `incoming`. Empty (nothing may be written) when either does not read.
  static std::string ResolveStores(const std::string& current, const std::string& incoming);
};

}  // namespace zk
