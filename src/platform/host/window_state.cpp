// Remembered window placement and first-window fitting.
#include "platform/host/window_state.h"

#include <algorithm>
#include <cmath>

#include "platform/core/json_io.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace zk {
namespace {

// Larger than any display made; a number past it is a damaged file.
constexpr long long kMaxCoordinate = 1 << 16;

// An absent optional member counts as success and leaves `out` at the value it had; an absent
// required one fails.
bool ReadInt(const Json& j, const char* key, int& out, bool required, std::string* error) {
  auto it = j.find(key);
  if (it == j.end()) {
    if (required && error) *error = std::string("\"") + key + "\" is missing";
    return !required;
  }
  // The type test has to come first, since get<> throws on a string or an object. A value written
  // as 540.0 is stored as a float and refused; a negative number passes, as a position may need
  // one.
  if (!it->is_number_integer() || std::llabs(it->get<long long>()) > kMaxCoordinate) {
    if (error) *error = std::string("\"") + key + "\" is not a whole number of pixels";
    return false;
  }
  out = it->get<int>();
  return true;
}

}  // namespace

std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text, std::string* error) {
  auto j = ParseJson(text, error);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  WindowPlacement p;
  if (!ReadInt(*j, "width", p.width, true, error) || !ReadInt(*j, "height", p.height, true, error))
    return std::nullopt;
  // This is also what stops zero and negative sizes, which ReadInt lets through.
  if (p.width < kMinWindowWidth || p.height < kMinWindowHeight) {
    if (error) *error = "the size is below the smallest window";
    return std::nullopt;
  }
  // A position is both numbers or neither: x without y rejects the whole text, and hasPosition is
  // set only once both are read.
  if (j->contains("x") || j->contains("y")) {
    if (!ReadInt(*j, "x", p.x, true, error) || !ReadInt(*j, "y", p.y, true, error))
      return std::nullopt;
    p.hasPosition = true;
  }
  if (auto it = j->find("fullscreen"); it != j->end()) {
    if (!it->is_boolean()) {
      if (error) *error = "\"fullscreen\" is not true or false";
      return std::nullopt;
    }
    p.fullscreen = it->get<bool>();
  }
  return p;
}

std::string FormatWindowPlacement(const WindowPlacement& p) {
  Json j = {{"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
  // Without a position the members are left out, because a written 0, 0 would be read back as a
  // real place.
  if (p.hasPosition) {
    j["x"] = p.x;
    j["y"] = p.y;
  }
  return j.dump(2) + "\n";
}

std::optional<WindowPlacement> LoadWindowPlacement(const std::filesystem::path& file) {
  std::error_code ec;
  // With the error_code overload a failed lookup does not throw; it gives false and ends here like
  // a missing file, unlogged.
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::string why;
  auto text = ReadWholeFile(file, &why, 64 * 1024);
  if (!text) {
    Log("Window: cannot read " + file.string() + " (" + why +
        "); the window opens at its default size");
    return std::nullopt;
  }
  auto p = ParseWindowPlacement(*text, &why);
  if (!p)
    Log("Window: " + file.string() + " is damaged (" + why +
        "); the window opens at its default size");
  return p;
}

bool SaveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement) {
  std::string why;
  if (!WriteFileAtomic(file, FormatWindowPlacement(placement), &why)) {
    Log("Window: cannot write " + file.string() + " (" + why + ")");
    return false;
  }
  return true;
}

// One factor scales both sides, taken from the tighter one. With 768 usable points of height and a
// frame of 40 and 8, the room is 720, so 540x960 shrinks by 0.75 to 405x720.
void ClampToDisplay(const DesktopRect& usable, int frameTop, int frameBottom, int& width,
                    int& height) {
  if (usable.width <= 0 || usable.height <= 0) return;
  const int roomH = std::max(kMinWindowHeight, usable.height - frameTop - frameBottom);
  const int roomW = std::max(kMinWindowWidth, usable.width);
  const double shrink = std::min({1.0, static_cast<double>(roomH) / std::max(1, height),
                                  static_cast<double>(roomW) / std::max(1, width)});
  if (shrink < 1.0) {
    width = static_cast<int>(std::floor(width * shrink));
    height = static_cast<int>(std::floor(height * shrink));
  }
  // The minimums come last and per side, so on a very small display they win over both the shape
  // and the fit.
  width = std::max(kMinWindowWidth, width);
  height = std::max(kMinWindowHeight, height);
}

void FitFirstWindow(const DesktopRect& usable, int frameTop, int frameBottom, int& width,
                    int& height) {
  if (usable.width <= 0 || usable.height <= 0) return;
  const int roomH = usable.height - frameTop - frameBottom;
  if (height <= roomH && width <= usable.width) return;
  // Portrait 9:16, as tall as the room allows.
  height = std::max(kMinWindowHeight, roomH);
  width = std::max(kMinWindowWidth, height * 9 / 16);
  // Too narrow for that height, so the width decides instead. A usable 360x800 with a frame of 48
  // first gives 423x752, then 360x640.
  if (width > usable.width) {
    width = std::max(kMinWindowWidth, usable.width);
    height = std::max(kMinWindowHeight, width * 16 / 9);
  }
}

bool PositionOnSomeDisplay(const WindowPlacement& p, const std::vector<DesktopRect>& displays) {
  if (!p.hasPosition) return false;
  // The top strip of the window (its title bar) must be reachable: at least 32 points of
  // it inside one display.
  constexpr int kGrip = 32;
  for (const DesktopRect& d : displays) {
    // The overlap is measured on each display separately, never summed. A 540-wide window at x =
    // -520 shows 20 points on a display starting at 0 and is refused; at -500 it shows 40 and
    // passes.
    const int left = std::max(p.x, d.x), right = std::min(p.x + p.width, d.x + d.width);
    const bool rowInside = p.y >= d.y && p.y < d.y + d.height;
    if (rowInside && right - left >= kGrip) return true;
  }
  return false;
}

}  // namespace zk
