// Reading a cloud copy of the save store and settling two copies by the play-time rule.
#pragma once

#include <optional>
#include <string>

#include "platform/core/json_io.h"
#include "record/player_data.h"

namespace zk {

struct CloudMerge {
  // The record stored under "PlayerData" in a decoded store; nullopt (with `fault`) when it
  // is missing or any member does not read (a copy that does not read whole is not trusted).
  static std::optional<PlayerData> ReadRecord(const Json& store, std::string* fault = nullptr);
  // Store bytes → the record, or nullopt with `fault` ("not gzip", "PlayerData missing", ...).
  static std::optional<PlayerData> ReadRecordBytes(const std::string& bytes,
                                                   std::string* fault = nullptr);
  // The cloud service's conflict resolver over two exported stores: the store whose record has
  // more play time (a tie keeps `current`), its record given the other's progress
  // (PlayerProgress::KeepProgress). A copy that does not read loses to one that does; when
  // neither reads, `current` stays.
  static std::string ResolveStores(const std::string& current, const std::string& incoming);
};

}  // namespace zk
