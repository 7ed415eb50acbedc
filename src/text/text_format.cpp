// The game's small text formatter: placeholders, number patterns, time texts and casing.
#include "text/text_format.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace zk {

namespace {

// Longest zero padding or decimal count a text may ask for; texts come from data files.
constexpr int kMaxPadding = 64;
constexpr int kMaxDecimals = 15;

// Seven significant digits for a float hide its storage error: 0.1f prints "0.1", where fifteen
// digits would give "0.100000001490116". Very large or very small values come out in exponent
// form, as "%g" does.
std::string GeneralNumber(double value, bool isSingle) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, isSingle ? "%.7g" : "%.15g", value);
  std::string text = buffer;
  return text == "-0" ? "0" : text;
}

// `width` counts digits only and the sign goes on afterwards, so -5 at width 3 gives "-005".
std::string PaddedInteger(int64_t value, int width) {
  // The magnitude as unsigned so the lowest int64 value has no overflow.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// Casting a double outside the int64 range is undefined, so values from 9.2e18 up, just below the
// real limit of about 9.223e18, become the type's limits. Not-a-number becomes 0.
int64_t WholePart(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (value <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);  // truncation towards zero
}

// "0.#"-style pattern: minimum integer digits, maximum and minimum decimals.
struct NumberPattern {
  int minInteger = 1;
  int maxDecimals = 0;
  int minDecimals = 0;
};

// Returns false when the option is no number pattern, and ToText then falls back to general text.
// "0.0#" gives at least one integer digit, one decimal at least and two at most.
bool ParseNumberPattern(std::string_view option, NumberPattern& pattern) {
  if (option.empty()) return false;
  size_t dot = option.find('.');
  std::string_view integer = option.substr(0, dot);
  std::string_view decimals =
      dot == std::string_view::npos ? std::string_view{} : option.substr(dot + 1);
  if (integer.empty() && decimals.empty()) return false;
  pattern = {};
  // Counting starts from 0, not the struct's default of 1, so "#.#" asks for no integer digit and
  // 0.5 reads ".5".
  pattern.minInteger = 0;
  for (char c : integer) {
    if (c == '0') {
      ++pattern.minInteger;
    } else if (c != '#') {
      return false;
    }
  }
  for (size_t i = 0; i < decimals.size(); ++i) {
    if (decimals[i] == '0') {
      // The last '0' decides, so "0.#0" always shows both decimals.
      pattern.minDecimals = static_cast<int>(i) + 1;
    } else if (decimals[i] != '#') {
      return false;
    }
  }
  pattern.maxDecimals = static_cast<int>(decimals.size());
  if (pattern.maxDecimals > kMaxDecimals || pattern.minInteger > kMaxPadding) return false;
  return true;
}

// Rounds on the decimal digits of the value (15 significant digits for a double, 7 for a
// float), half away from zero, the way players read numbers.
std::string PatternNumber(double value, bool isSingle, const NumberPattern& pattern) {
  if (std::isnan(value) || std::isinf(value)) return GeneralNumber(value, isSingle);
  bool negative = value < 0;
  char buffer[64];
  // Scientific notation gives the significant digits and the exponent separately. 0.45f is stored
  // slightly below 0.45 but prints as 4.500000e-01 here, so the rounding below sees an exact half.
  std::snprintf(buffer, sizeof buffer, "%.*e", isSingle ? 6 : 14, std::fabs(value));
  std::string text = buffer;
  size_t e = text.find('e');
  std::string digits;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  // 12.25 has exponent 1, so two digits stand before the point; 0.05 has exponent -2, giving -1,
  // which means one zero between the point and the first digit.
  int pointPos = std::atoi(text.c_str() + e + 1) + 1;  // digits before the decimal point

  // Number of significant digits that survive. With one decimal, 12.25 keeps 3 of "1225" and the
  // next digit, 5, rounds "122" up to "123". A negative count, as for 0.004, means the value is
  // too small to round up to the last place.
  int keep = pointPos + pattern.maxDecimals;
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
      // Carries through trailing nines. When `keep` is 0 the loop does not run, and the insertion
      // below turns 0.07 at one decimal into 0.1.
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        // The carry ran past the first digit: 9.96 at one decimal goes from "99" to "00" and then
        // "100", and the point moves right to give 10.0.
        digits.insert(digits.begin(), '1');
        ++pointPos;
      }
    }
  }

  std::string integerPart, fraction;
  for (int i = 0; i < pointPos; ++i)
    integerPart += i < static_cast<int>(digits.size()) ? digits[i] : '0';
  for (int i = pointPos; i < pointPos + pattern.maxDecimals; ++i) {
    // A negative index is a zero between the point and the first significant digit: 0.05 at two
    // decimals starts at -1 and yields "05".
    fraction += (i >= 0 && i < static_cast<int>(digits.size())) ? digits[i] : '0';
  }
  // Leading zeros of the integer part and optional trailing zeros of the fraction go.
  size_t firstNonZero = integerPart.find_first_not_of('0');
  integerPart = firstNonZero == std::string::npos ? "" : integerPart.substr(firstNonZero);
  if (static_cast<int>(integerPart.size()) < pattern.minInteger) {
    integerPart.insert(0, pattern.minInteger - integerPart.size(), '0');
  }
  while (static_cast<int>(fraction.size()) > pattern.minDecimals && fraction.back() == '0') {
    fraction.pop_back();
  }
  std::string result = integerPart;
  if (!fraction.empty()) result += "." + fraction;
  // With "#.#" a zero value loses every digit above, and would otherwise print as nothing.
  if (result.empty()) result = "0";
  // The sign is dropped when rounding leaves only zeros, so -0.04 with "0.#" reads "0" and not
  // "-0".
  bool isZero = result.find_first_not_of("0.") == std::string::npos;
  return negative && !isZero ? "-" + result : result;
}

}  // namespace

// Strings ignore the option. For numbers the "D" form is tried first, then the number pattern; an
// option that fits neither, such as "D2x", gives general text.
std::string FormatArg::ToText(std::string_view option) const {
  if (const auto* text = std::get_if<std::string>(&_value)) return *text;

  bool isInteger = std::holds_alternative<int64_t>(_value);
  int64_t integer = isInteger ? std::get<int64_t>(_value) : 0;
  double real = isInteger ? static_cast<double>(integer) : std::get<double>(_value);

  if (option.size() >= 1 && (option[0] == 'D' || option[0] == 'd')) {
    int width = 0;
    bool valid = true;
    for (char c : option.substr(1)) {
      if (c < '0' || c > '9') {
        valid = false;
        break;
      }
      // Clamping at each digit keeps a long width from overflowing the int.
      width = std::min(width * 10 + (c - '0'), kMaxPadding);
    }
    if (valid) return PaddedInteger(isInteger ? integer : WholePart(real), width);
  }
  NumberPattern pattern;
  if (ParseNumberPattern(option, pattern)) return PatternNumber(real, _isSingle, pattern);
  if (isInteger) return std::to_string(integer);
  return GeneralNumber(real, _isSingle);
}

// Works in one pass from left to right and does not scan inserted text again, so braces inside an
// argument come out unchanged.
std::string FormatText(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) {
      // With no closing brace left, nothing further can be a placeholder, so the rest is copied as
      // it stands.
      out.append(format.substr(i));
      break;
    }
    std::string_view inside = format.substr(i + 1, close - i - 1);
    size_t colon = inside.find(':');
    std::string_view indexText = inside.substr(0, colon);
    std::string_view option =
        colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
    // Six digits at most, so the index cannot overflow before it is compared with the argument
    // count.
    bool isIndex = !indexText.empty() && indexText.size() <= 6;
    size_t index = 0;
    for (char d : indexText) {
      if (d < '0' || d > '9') {
        isIndex = false;
        break;
      }
      index = index * 10 + static_cast<size_t>(d - '0');
    }
    // A '{' in the option means the closing brace found belongs to a later placeholder. In "{0:a
    // {1}" the first brace is kept as text and "{1}" is still filled.
    if (!isIndex || index >= args.size() || option.find('{') != std::string_view::npos) {
      // Not a placeholder we can fill: keep the opening brace and go on after it.
      out += '{';
      ++i;
      continue;
    }
    out += args[index].ToText(option);
    i = close + 1;
  }
  return out;
}

// Minutes are not split into hours, so 3661 s reads "61:01"; fractions are dropped, so 59.9 s
// reads "0:59".
std::string TimeText(float seconds) {
  if (!(seconds > 0)) return "0:00";  // also not-a-number
  double total = std::floor(static_cast<double>(seconds));
  int64_t whole = WholePart(total);
  return Format("{0}:{1:D2}", whole / 60, whole % 60);
}

namespace {

// Latin-1 letters live at U+00C0..U+00FE, two UTF-8 bytes 0xC3 0x80..0xBE; the upper and
// lower forms differ by 0x20 in the second byte, except × (0x97) and ÷ (0xB7).
std::string ChangeCase(std::string_view text, bool upper, size_t limit) {
  // `limit` counts characters passed, not letters altered. Case changes happen in place because
  // both forms have the same byte length.
  std::string out(text);
  size_t changed = 0;
  for (size_t i = 0; i < out.size() && changed < limit; ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c < 0x80) {
      if (upper && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 32);
      if (!upper && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
      ++changed;
    } else if (c == 0xC3 && i + 1 < out.size()) {
      unsigned char n = static_cast<unsigned char>(out[i + 1]);
      // é is C3 A9 and becomes C3 89. The ranges stop short of ÿ (BF) and ß (9F), which have no
      // partner 0x20 away.
      if (upper && n >= 0xA0 && n <= 0xBE && n != 0xB7) out[i + 1] = static_cast<char>(n - 0x20);
      if (!upper && n >= 0x80 && n <= 0x9E && n != 0x97) out[i + 1] = static_cast<char>(n + 0x20);
      ++i;
      ++changed;
    } else if (c >= 0xC0) {
      ++changed;  // lead byte of another character: left as it is
    }
  }
  return out;
}

}  // namespace

std::string ToUpperText(std::string_view text) {
  return ChangeCase(text, true, std::string::npos);
}

std::string ToLowerText(std::string_view text) {
  return ChangeCase(text, false, std::string::npos);
}

// Only the first character is looked at, so text starting with a digit or a space comes back
// unchanged.
std::string UpperFirst(std::string_view text) {
  return ChangeCase(text, true, 1);
}

}  // namespace zk
