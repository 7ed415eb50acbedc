// Facts about the device and the small services it offers: language, local time, names, links.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace zk {

// A local calendar date and time of day.
struct DateTime {
  int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;
  // 0 = Monday ... 6 = Sunday.
  int Weekday() const;
  // Seconds since 1970-01-01 00:00 of the same clock (no time zone applied).
  int64_t ToSeconds() const;
  static DateTime FromSeconds(int64_t seconds);
  // Strict "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS"; nullopt for anything else or an
  // impossible date.
  static std::optional<DateTime> Parse(std::string_view text);
  // "YYYY-MM-DDTHH:MM:SS".
  std::string ToString() const;
  bool operator==(const DateTime&) const = default;
};

class Device {
 public:
  static Device& Shared();

  // --- language: the first two-letter code of the system's preferred locales, "en" when none.
  std::string Language() const;
  // From --lang; false (and ignored) unless two ASCII letters. "" clears it.
  bool SetLanguageOverride(std::string_view code);

  // --- local date and time: the system clock, or the --date override advanced by frame time.
  DateTime Now() const;
  // From --date "YYYY-MM-DDTHH:MM"; false (and ignored) when the text does not parse.
  bool SetDateOverride(std::string_view text);
  void ClearDateOverride();
  bool HasDateOverride() const { return _dateOverride.has_value(); }
  // The host calls this once per frame with its dt (seconds) so an overridden clock moves on.
  void Advance(double dt);

  // --- names
  std::string OperatingSystem() const;  // "Linux 6.1.0-13-amd64"
  std::string DeviceModel() const;      // the DMI product name, else "Linux PC"
  // Random hex generated once and kept as "device_id" in the data folder (in memory only when
  // there is no data folder).
  std::string DeviceId();
  static std::string AppVersion();
  static std::string ProductName() { return "Zirka"; }

  // --- services
  // Opens an http, https or mailto link with the desktop's handler (no shell involved).
  // Other schemes and control characters are refused with a log line.
  bool OpenURL(std::string_view url) const;
  // Keeps the screen awake (false) or lets it sleep again (true).
  void SetScreenSleep(bool allowed) const;
  // The backend's window, for the on-screen keyboard query (nullptr = none).
  void SetWindow(SDL_Window* window) { _window = window; }
  bool IsScreenKeyboardShown() const;
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }
  void ClearQuitRequest() { _quitRequested = false; }

  // Model name from a DMI-style file: trimmed, printable ASCII, at most 64 characters;
  // "Linux PC" when missing or blank.
  static std::string ReadDeviceModel(const std::string& path);
  static bool IsAllowedURL(std::string_view url);

 private:
  std::string _languageOverride;
  std::optional<DateTime> _dateOverride;
  double _overrideElapsed = 0;
  std::string _deviceId;
  SDL_Window* _window = nullptr;
  bool _quitRequested = false;
};

}  // namespace zk
