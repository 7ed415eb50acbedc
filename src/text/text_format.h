// The game's small text formatter: "{0}", "{1:D2}", "{0:0.#}" placeholders, time texts, casing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace zk {

// One value for a placeholder. Floats remember that they are single precision, so they print
// with the digits a player expects of a float (0.45f reads 0.5 with "0.#", not 0.4).
class FormatArg {
 public:
  FormatArg(std::string_view text) : _value(std::string(text)) {}
  FormatArg(const std::string& text) : _value(text) {}
  FormatArg(const char* text) : _value(std::string(text ? text : "")) {}
  FormatArg(float value) : _value(static_cast<double>(value)), _isSingle(true) {}
  FormatArg(double value) : _value(value) {}
  template <typename T,
            std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  FormatArg(T value) : _value(static_cast<int64_t>(value)) {}
  FormatArg(bool value) : _value(std::string(value ? "True" : "False")) {}

  // Text of this value for one placeholder option (the part after the colon, may be empty).
  std::string ToText(std::string_view option) const;

 private:
  std::variant<std::string, int64_t, double> _value;
  bool _isSingle = false;
};

// Fills "{index}" and "{index:option}" placeholders from args. Options:
//   Dn     integer zero-padded to n digits ("{0:D2}" of 5 is "05"); a fractional value is
//          cut to its whole part first;
//   0.#    custom number: '0' digits always shown, '#' digits only when not zero, rounded
//          half away from zero ("{0:0.#}" of 40 is "40", of 12.25 is "12.3");
//   none   general text (strings as they are, numbers in their shortest form).
// "{{" and "}}" are literal braces. A placeholder whose index has no argument, or a brace
// that opens no placeholder, is kept as written, so a broken text still shows and never
// crashes.
std::string FormatText(std::string_view format, const std::vector<FormatArg>& args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatText(format, std::vector<FormatArg>{FormatArg(args)...});
}

// The challenge time text "{0}:{1:D2}": whole minutes and two-digit whole seconds
// (75 s → "1:15", 9 s → "0:09"). Negative or not-a-number seconds read "0:00".
std::string TimeText(float seconds);

// Upper and lower case of UTF-8 text for the letters the game's languages use (ASCII and
// Latin-1 accented letters: "miércoles" → "MIÉRCOLES"); other characters pass unchanged.
std::string ToUpperText(std::string_view text);
std::string ToLowerText(std::string_view text);
// Text with its first letter in upper case ("mayo" → "Mayo"); empty text stays empty.
std::string UpperFirst(std::string_view text);

}  // namespace zk
