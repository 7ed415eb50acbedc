// Hands the data folder's writes to the page's storage copy (tools/web/pre.js).
#include "platform/storage/web_storage.h"

#include <emscripten.h>

namespace zk {

void PersistDataFolderToBrowser() {
  EM_ASM({
    if (Module.zirkaPersist) Module.zirkaPersist();
  });
}

}  // namespace zk
