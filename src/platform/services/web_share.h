// Sharing from a browser tab: the picture is downloaded, the text goes to the clipboard.
#pragma once

#include <string>

namespace zk {

// Offers the PNG at `imagePath` (a file of the page's file system) as a download named after
// the file, and writes `text` to the browser's clipboard. Only in the WebAssembly build.
void ShareInBrowser(const std::string& imagePath, const std::string& text);

}  // namespace zk
