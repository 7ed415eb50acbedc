// CPU-side texture store.
#include "platform/draw/texture_store.h"

#include <utility>

namespace zk {

namespace {
// One counter serves all stores, and it starts at 1 so that 0 stays free as the failure result of
// Create.
TextureId g_nextId = 1;
// The set is allocated on first use and not deleted, so a static object destroyed at exit can
// still ask IsAlive.
std::unordered_set<const TextureStore*>& LiveStores() {
  static auto* live = new std::unordered_set<const TextureStore*>();
  return *live;
}
}  // namespace

TextureStore::TextureStore() {
  LiveStores().insert(this);
}
TextureStore::~TextureStore() {
  LiveStores().erase(this);
}
bool TextureStore::IsAlive(const TextureStore* store) {
  return store && LiveStores().count(store) != 0;
}

TextureStore& TextureStore::Shared() {
  static TextureStore* store = new TextureStore();  // never destroyed: labels may outlive main
  return *store;
}

TextureId TextureStore::Create(int width, int height, std::vector<uint8_t> rgba,
                               bool linearFilter) {
  // The cast makes the product a size_t instead of an int. A 2 x 3 picture must bring exactly 24
  // bytes; a refused one uses up no id.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return 0;
  TextureId id = g_nextId++;
  TextureData& t = _textures[id];
  t.width = width;
  t.height = height;
  t.rgba = std::move(rgba);
  // Versions count across the whole store, so two textures in it do not share one.
  t.version = ++_versions;
  t.linearFilter = linearFilter;
  ++_generation;
  return id;
}

bool TextureStore::Update(TextureId id, int width, int height, std::vector<uint8_t> rgba) {
  auto it = _textures.find(id);
  if (it == _textures.end() || width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * height * 4)
    return false;
  it->second.width = width;
  it->second.height = height;
  it->second.rgba = std::move(rgba);
  it->second.version = ++_versions;
  ++_generation;
  return true;
}

void TextureStore::Release(TextureId id) {
  // Erasing an unknown id returns 0 and leaves the generation alone.
  if (_textures.erase(id)) ++_generation;
}

const TextureData* TextureStore::Get(TextureId id) const {
  auto it = _textures.find(id);
  return it == _textures.end() ? nullptr : &it->second;
}

}  // namespace zk
