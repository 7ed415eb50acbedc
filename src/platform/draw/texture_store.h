// CPU-side RGBA pictures by id; backends upload them lazily and drop the released ones.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/draw/draw_list.h"

namespace zk {

// Straight (not premultiplied) RGBA, 4 bytes per pixel, rows top to bottom.
struct TextureData {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint64_t version = 0;  // changes whenever the pixels change
  bool linearFilter = true;
};

class TextureStore {
 public:
  // The game's store (text and other generated pictures); lives as long as the process.
  static TextureStore& Shared();
  // True while a store at this address lives (pictures that outlive their store, such as a
  // label destroyed after a test's own store, skip their release).
  static bool IsAlive(const TextureStore* store);

  TextureStore();
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // Ids are never reused (across all stores), so a backend can never confuse a new picture
  // with a dropped one, and releasing another store's id does nothing.
  TextureId Create(int width, int height, std::vector<uint8_t> rgba, bool linearFilter = true);
  // Replaces the pixels of an existing texture (its version changes). False if unknown.
  bool Update(TextureId id, int width, int height, std::vector<uint8_t> rgba);
  void Release(TextureId id);
  const TextureData* Get(TextureId id) const;
  bool Has(TextureId id) const { return _textures.count(id) != 0; }
  size_t Count() const { return _textures.size(); }
  // Bumped by every Create, Update and Release; a backend with nothing new to do skips its scan.
  uint64_t Generation() const { return _generation; }

 private:
  std::unordered_map<TextureId, TextureData> _textures;
  uint64_t _generation = 0;
  uint64_t _versions = 0;
};

}  // namespace zk
