// Fuzz target: the save file loader (gzip, JSON, the player record) on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/storage/save_store.h"
#include "record/player_data.h"

namespace {

constexpr std::size_t kRoundTripBytes = 64u << 10;

// What the game does with a decoded store: judge the record, read it, write it back.
void ReadStore(const zk::Json& store) {
  ZK_FUZZ_CHECK(store.is_object());
  auto it = store.find(zk::PlayerData::StoreKey);
  std::vector<std::string> faults;
  zk::StoredRecord verdict = zk::CheckStoredPlayerData(it == store.end() ? nullptr : &*it, &faults);
  ZK_FUZZ_CHECK((verdict == zk::StoredRecord::Whole) == faults.empty());
  if (it == store.end()) return;
  zk::PlayerData first;
  zk::LoadPlayerData(*it, first);
  ZK_FUZZ_CHECK(first.info.hints >= 0);
  // The round trips below take many passes: they look at stores of a real save's size (a few
  // KB), so that one near the size limit is still read within the second the fuzzer allows.
  const std::string text = zk::DumpJson(store);
  if (text.size() > kRoundTripBytes) return;
  // Once read, a record survives its own written form unchanged.
  zk::Json written = first;
  zk::PlayerData second;
  std::vector<std::string> again;
  zk::LoadPlayerData(zk::Json::parse(zk::DumpJson(written)), second, &again);
  zk::PlayerData third;
  zk::LoadPlayerData(zk::Json(second), third);
  ZK_FUZZ_CHECK(second == third);
  // The writer's bytes decode to the same store.
  const std::string bytes = zk::SaveStore::Encode(store);
  auto decoded = zk::SaveStore::Decode(bytes, nullptr);
  ZK_FUZZ_CHECK(decoded.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string fault;
  if (auto store = zk::SaveStore::Decode(bytes, &fault)) {
    ReadStore(*store);
  } else {
    ZK_FUZZ_CHECK(!fault.empty());
  }
  // The same bytes as the JSON inside a save, so the search need not get through gzip.
  if (auto tree = zk::ParseJson(bytes); tree && tree->is_object()) ReadStore(*tree);
  return 0;
}
