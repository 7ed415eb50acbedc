// Moving the save file in and out by hand, where the player cannot reach the data folder (the
// browser keeps it in its own storage).
#pragma once

namespace zk {

namespace save_transfer {

// True where the game offers it (the browser build).
bool Available();
// Downloads the save file, the same "save.dat" the desktop game keeps in its data folder.
void Export();
// Opens the file picker; a chosen save replaces this one and the page starts again with it
// (a file that is not a save changes nothing).
void Import();

}  // namespace save_transfer

}  // namespace zk
