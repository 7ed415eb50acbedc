// The window's remembered place (size, position, fullscreen) in the data folder, and how the
// first window is fitted to the display it opens on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// A rectangle of the desktop in window points (x, y = top-left corner).
struct DesktopRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const DesktopRect&) const = default;
};

// What is remembered of the window: its windowed size and position (in points, without the
// frame), and whether it was fullscreen when the game ended.
struct WindowPlacement {
  int width = 540, height = 960;
  bool hasPosition = false;
  int x = 0, y = 0;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

// The file in the data folder that keeps it.
inline constexpr const char* kWindowPlacementFile = "window.json";
// Smallest window the game allows (points).
inline constexpr int kMinWindowWidth = 180, kMinWindowHeight = 320;
// Room left above and below a first window for its title bar and frame, when the window
// manager has not said yet how big they are.
inline constexpr int kFrameGuessTop = 40, kFrameGuessBottom = 8;

// Reads the file's text. nullopt, with the fault in `error`, for anything but a JSON object
// with whole numbers of a sane size; a missing position or fullscreen member is fine.
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text,
                                                    std::string* error = nullptr);
std::string FormatWindowPlacement(const WindowPlacement& placement);

// Reads and writes the file (atomically, like the save). Load gives nullopt for a missing
// file and logs a damaged one; Save logs a failure and returns false.
std::optional<WindowPlacement> LoadWindowPlacement(const std::filesystem::path& file);
bool SaveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement);

// The size of a first window on a display whose usable area (without panels) is `usable`:
// `wanted` when it fits with the frame around it, else the largest portrait 9:16 window that
// does (never under the minimum size).
void FitFirstWindow(const DesktopRect& usable, int frameTop, int frameBottom, int& width,
                    int& height);

// True when a window at `placement`'s position would show its top edge (where its title bar
// is) on one of `displays`: a position left from a display that is gone is not used.
bool PositionOnSomeDisplay(const WindowPlacement& placement,
                           const std::vector<DesktopRect>& displays);

// A remembered size shrunk (keeping its shape) to fit the usable area of its display.
void ClampToDisplay(const DesktopRect& usable, int frameTop, int frameBottom, int& width,
                    int& height);

}  // namespace zk
