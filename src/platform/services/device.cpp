// Device facts from SDL, the C library and the DMI tables.
#include "platform/services/device.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>

#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace zk {
namespace chr = std::chrono;

namespace {
// Answers questions about the machine, the user's language, the clock and the installation, and
// passes links and screen settings on to SDL. Language and date can be overridden: the setters
// check the text and store it in the shared Device, and Language and Now look there before they
// ask the system. An overridden clock moves only through Advance, so the program has to call that
// regularly for time to pass. DateTime does the calendar arithmetic underneath, on plain fields
// without a time zone. The device id is made once, kept in the data folder and then served from
// memory.
constexpr const char* kDeviceIdFile = "device_id";
constexpr std::size_t kDeviceIdLength = 32;

bool IsHexId(std::string_view text) {
  // The exact length and hex digits in either case are required; DeviceId makes a new id when
  // stored text fails here.
  if (text.size() != kDeviceIdLength) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  // `out` is written only on success. Signs and spaces are refused, and with the two or four
  // digits Parse asks for, the sum cannot overflow.
  if (at + count > text.size()) return false;
  int v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  out = v;
  return true;
}
}  // namespace

// ---- DateTime

int64_t DateTime::ToSeconds() const {
  // The fields are counted as if they were UTC, so the result suits arithmetic and FromSeconds,
  // not comparison with the system clock. 1970-01-02T00:00:05 gives 86405.
  chr::sys_days days{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                     chr::day{static_cast<unsigned>(day)}};
  return static_cast<int64_t>(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 +
         second;
}

DateTime DateTime::FromSeconds(int64_t seconds) {
  // Rounds down for times before 1970 too, where plain division would round toward zero and leave
  // a negative time of day. For -1 the day is -1 and the rest 86399, which is 1969-12-31T23:59:59.
  int64_t dayCount = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  int64_t rest = seconds - dayCount * 86400;
  chr::year_month_day ymd{chr::sys_days{chr::days{dayCount}}};
  DateTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

int DateTime::Weekday() const {
  chr::sys_days days{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                     chr::day{static_cast<unsigned>(day)}};
  // Monday is 0 and Sunday 6; 1970-01-01, a Thursday, gives 3.
  return static_cast<int>(chr::weekday{days}.iso_encoding()) - 1;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // The two lengths are the forms without and with seconds. Checking them first makes the fixed
  // positions below valid to index.
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  DateTime t;
  if (!ReadDigits(text, 0, 4, t.year) || text[4] != '-' || !ReadDigits(text, 5, 2, t.month) ||
      text[7] != '-' || !ReadDigits(text, 8, 2, t.day) || text[10] != 'T' ||
      !ReadDigits(text, 11, 2, t.hour) || text[13] != ':' || !ReadDigits(text, 14, 2, t.minute)) {
    return std::nullopt;
  }
  if (text.size() == 19 && (text[16] != ':' || !ReadDigits(text, 17, 2, t.second))) {
    return std::nullopt;
  }
  chr::year_month_day ymd{chr::year{t.year}, chr::month{static_cast<unsigned>(t.month)},
                          chr::day{static_cast<unsigned>(t.day)}};
  // ok() knows the length of months and leap years, so 2023-02-29 is refused.
  if (!ymd.ok() || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

std::string DateTime::ToString() const {
  char buf[32];
  // For years 0 to 9999 this is the 19-character form that Parse reads back.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

// ---- Device

Device& Device::Shared() {
  static Device shared;
  return shared;
}

std::string Device::Language() const {
  if (!_languageOverride.empty()) return _languageOverride;
  std::string result = "en";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null. The first two-letter code wins, so
    // "fil" followed by "de" gives "de"; without one the answer stays "en".
    for (SDL_Locale* l = locales; l->language; ++l) {
      std::string_view code = l->language;
      if (code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
          std::isalpha(static_cast<unsigned char>(code[1]))) {
        result = {static_cast<char>(std::tolower(static_cast<unsigned char>(code[0]))),
                  static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])))};
        break;
      }
    }
    SDL_free(locales);
  }
  return result;
}

bool Device::SetLanguageOverride(std::string_view code) {
  // Empty text removes the override and counts as success. A bad code returns false and leaves an
  // earlier override in place.
  if (code.empty()) {
    _languageOverride.clear();
    return true;
  }
  if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
      !std::isalpha(static_cast<unsigned char>(code[1]))) {
    Log("Device: ignoring language \"" + std::string(code) + "\" (two letters expected)");
    return false;
  }
  _languageOverride = {static_cast<char>(std::tolower(static_cast<unsigned char>(code[0]))),
                       static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])))};
  return true;
}

DateTime Device::Now() const {
  if (_dateOverride) {
    // Whole seconds are added to the start date, and the calendar carries over: 23:59:00 with 60.5
    // seconds elapsed reads 00:00:00 on the next day.
    return DateTime::FromSeconds(_dateOverride->ToSeconds() +
                                 static_cast<int64_t>(std::floor(_overrideElapsed)));
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
  return t;
}

bool Device::SetDateOverride(std::string_view text) {
  auto parsed = DateTime::Parse(text);
  if (!parsed) {
    Log("Device: ignoring date \"" + std::string(text) + "\" (YYYY-MM-DDTHH:MM expected)");
    return false;
  }
  _dateOverride = parsed;
  // The elapsed time counts from the override's date, so a new date has to start at zero. Text
  // that cannot be read leaves the earlier date running.
  _overrideElapsed = 0;
  return true;
}

void Device::ClearDateOverride() {
  _dateOverride.reset();
  _overrideElapsed = 0;
}

void Device::Advance(double dt) {
  // Fractions add up here and are rounded down only in Now, so steps shorter than a second are not
  // lost. Without an override nothing is counted.
  if (_dateOverride && dt > 0) _overrideElapsed += dt;
}

std::string Device::OperatingSystem() const {
  std::string name = SDL_GetPlatform();
  utsname info{};
  // The kernel release is added when uname succeeds; otherwise the platform name stands alone.
  if (uname(&info) == 0) name += std::string(" ") + info.release;
  return name;
}

std::string Device::ReadDeviceModel(const std::string& path) {
  auto text = ReadWholeFile(path, nullptr, 4096);
  std::string model;
  if (text) {
    for (char c : *text) {
      if (c == '\n' || c == '\r') break;
      // Keeps printable ASCII from the first line, so the result is plain text. "  Model X \n"
      // becomes "Model X", and a missing or blank file ends as "Linux PC".
      if (c >= 0x20 && c < 0x7f) model += c;
    }
    while (!model.empty() && model.back() == ' ') model.pop_back();
    std::size_t start = model.find_first_not_of(' ');
    model = start == std::string::npos ? std::string() : model.substr(start);
    if (model.size() > 64) model.resize(64);
  }
  return model.empty() ? "Linux PC" : model;
}

std::string Device::DeviceModel() const {
  return ReadDeviceModel("/sys/devices/virtual/dmi/id/product_name");
}

std::string Device::DeviceId() {
  if (!_deviceId.empty()) return _deviceId;
  if (auto stored = DataFolder::ReadText(kDeviceIdFile)) {
    std::string id = *stored;
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    if (IsHexId(id)) {
      _deviceId = id;
      return _deviceId;
    }
  }
  std::random_device entropy;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  while (id.size() < kDeviceIdLength) {
    uint32_t bits = entropy();
    // A draw of 32 bits gives eight hex digits, lowest four bits first, so four draws fill the id.
    for (int i = 0; i < 8 && id.size() < kDeviceIdLength; ++i, bits >>= 4) id += kHex[bits & 15u];
  }
  // Kept in memory before the file is written, so the id stays the same for this run even if
  // writing fails.
  _deviceId = id;
  DataFolder::WriteText(kDeviceIdFile, id + "\n");
  return _deviceId;
}

std::string Device::AppVersion() {
#ifdef ZIRKA_VERSION
  return ZIRKA_VERSION;
#else
  return "0.0.0";
#endif
}

bool Device::IsAllowedURL(std::string_view url) {
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("https://") || startsWith("http://") || startsWith("mailto:");
}

bool Device::OpenURL(std::string_view url) const {
  if (!IsAllowedURL(url)) {
    Log("Device: refusing to open a link that is not http, https or mailto");
    return false;
  }
  // A string_view need not end in a null, which SDL expects, hence the copy.
  std::string text(url);
  if (SDL_OpenURL(text.c_str()) != 0) {
    Log(std::string("Device: cannot open link (") + SDL_GetError() + ")");
    return false;
  }
  return true;
}

void Device::SetScreenSleep(bool allowed) const {
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

bool Device::IsScreenKeyboardShown() const {
  // Until a window is set the answer is false, and SDL is not asked.
  return _window != nullptr && SDL_IsScreenKeyboardShown(_window) == SDL_TRUE;
}

}  // namespace zk
