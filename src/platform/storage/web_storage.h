// The data folder in a browser tab: written files are copied to the browser's lasting storage.
#pragma once

namespace zk {

// Starts copying the data folder to the browser's storage (IndexedDB); the page logs
// "Web: saved to the browser storage" when the copy is done. Several calls while one copy runs
// make one more copy after it. Only in the WebAssembly build.
void PersistDataFolderToBrowser();

}  // namespace zk
