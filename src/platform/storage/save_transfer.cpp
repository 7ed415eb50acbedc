// Save file export and import: through the page in the browser, not offered elsewhere.
#include "platform/storage/save_transfer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/log.h"

namespace zk::save_transfer {

#ifdef __EMSCRIPTEN__
bool Available() {
  return true;
}
void Export() {
  EM_ASM({ Module.zirkaExportSave(); });
}
void Import() {
  EM_ASM({ Module.zirkaPickSave(); });
}
#else
bool Available() {
  return false;
}
void Export() {
  Log("Save file: export is for the browser; the desktop keeps it in its data folder");
}
void Import() {
  Log("Save file: import is for the browser; the desktop keeps it in its data folder");
}
#endif

}  // namespace zk::save_transfer
