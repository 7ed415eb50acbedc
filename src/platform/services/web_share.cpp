// Sharing and the clipboard through the page (tools/web/pre.js does the browser's part).
#include "platform/services/web_share.h"

#include <emscripten.h>

namespace zk {

void ShareInBrowser(const std::string& imagePath, const std::string& text) {
  EM_ASM(
      {
        if (Module.zirkaShare) Module.zirkaShare(UTF8ToString($0), UTF8ToString($1));
      },
      imagePath.c_str(), text.c_str());
}

}  // namespace zk
