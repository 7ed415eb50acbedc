// Hands the data folder's writes to the page's storage copy (tools/web/pre.js).
#include "platform/storage/web_storage.h"

#include <emscripten.h>

#include "platform/storage/save_store.h"

namespace zk {

void PersistDataFolderToBrowser() {
  EM_ASM({
    if (Module.zirkaPersist) Module.zirkaPersist();
  });
}

}  // namespace zk

// The page's storage copy is done (1) or was refused (0): the save store's write is done, or
// failed and will be tried again.
extern "C" EMSCRIPTEN_KEEPALIVE void zirka_web_storage_kept(int kept) {
  zk::SaveStore::ConfirmWrites(kept != 0);
}
