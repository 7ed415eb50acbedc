// Tests of the text formatter: placeholders, number patterns, time texts and casing.
#include "text/text_format.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(TextFormat, FillsPlaceholders) {
  EXPECT_EQ(Format("{0}-{1}", 2024, 20), "2024-20");
  EXPECT_EQ(Format("{1} of {0}", "Lust", "Monday"), "Monday of Lust");
  EXPECT_EQ(Format("{0} {0}", std::string("a")), "a a");
  EXPECT_EQ(Format("{0}", 1.5), "1.5");
  // A float with no fraction prints without a decimal point, so 40.f gives "40", while 1.5 keeps
  // its digit.
  EXPECT_EQ(Format("{0}", 40.f), "40");
  EXPECT_EQ(Format("<color=#{0}>{1}</color>: {2:0.#}%", "FF2E88", "LUST", 40.f),
            "<color=#FF2E88>LUST</color>: 40%");
}

TEST(TextFormat, ZeroPaddedIntegers) {
  struct Case {
    const char* format;
    FormatArg arg;
    const char* expected;
  };
  // The number after D is a minimum width that leaves out the sign: 123 keeps three digits and -5
  // becomes "-05". 9.99 is cut to 9, not rounded, and text ignores the pattern. The smallest
  // int64_t has no positive counterpart, so negating it in that type would overflow.
  const Case cases[] = {
      {"{0:D2}", 5, "05"},
      {"{0:D2}", 0, "00"},
      {"{0:D2}", 59, "59"},
      {"{0:D2}", 123, "123"},
      {"{0:D2}", -5, "-05"},
      {"{0:D3}", 7, "007"},
      {"{0:D2}", 9.99, "09"},
      {"{0:D}", 42, "42"},
      {"{0:D2}", "text", "text"},
      {"{0:D2}", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, {c.arg}), c.expected) << c.format;
}

TEST(TextFormat, AtMostOneDecimal) {
  struct Case {
    FormatArg value;
    const char* expected;
  };
  // Halves round away from zero, so 12.25 gives "12.3" and -1.25 gives "-1.3". The float 0.45f
  // lies slightly below 0.45 and must still give "0.5". A carry drops the decimal (99.96 gives
  // "100"), and -0.04 loses its sign with its digits.
  const Case cases[] = {
      {40.f, "40"},     {40, "40"},      {0.f, "0"},           {0.5f, "0.5"},
      {12.25f, "12.3"}, {12.25, "12.3"}, {33.333332f, "33.3"}, {66.66667f, "66.7"},
      {0.45f, "0.5"},   {0.04, "0"},     {99.96, "100"},       {9.95, "10"},
      {-1.25, "-1.3"},  {-0.04, "0"},    {100.f, "100"},       {1234567.0, "1234567"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatText("{0:0.#}", {c.value}), c.expected);
  }
  // A 0 in the pattern forces a digit, while # shows one only when needed.
  EXPECT_EQ(Format("{0:0.00}", 2.5), "2.50");
  EXPECT_EQ(Format("{0:00.##}", 3.14159), "03.14");
}

TEST(TextFormat, BrokenTextsStayVisibleAndSafe) {
  EXPECT_EQ(Format("{{0}} {0}", 1), "{0} 1");
  // An index without an argument leaves its placeholder as written, and the others are still
  // filled.
  EXPECT_EQ(Format("{2} and {0}", "a"), "{2} and a");
  EXPECT_EQ(Format("open {0", 1), "open {0");
  EXPECT_EQ(Format("{name} {0}", 1), "{name} 1");
  // The last index is too large for a 32-bit int.
  EXPECT_EQ(Format("{} {-1} {99999999999}", 1), "{} {-1} {99999999999}");
  EXPECT_EQ(Format("a } b", 1), "a } b");
  EXPECT_EQ(Format("", 1), "");
  // Padding asked for by a data file is bounded.
  EXPECT_EQ(Format("{0:D999999999}", 1).size(), 64u);
  EXPECT_EQ(Format("{0:0.###################}", 1.5), "1.5");
}

TEST(TextFormat, TimeText) {
  struct Case {
    float seconds;
    const char* expected;
  };
  // Seconds are cut, not rounded, and minutes never roll over into hours. 1e30f exceeds every
  // standard integer type, so only a non-empty text is required.
  const Case cases[] = {
      {75, "1:15"},     {9, "0:09"},     {0, "0:00"},  {59.9f, "0:59"},
      {60, "1:00"},     {3600, "60:00"}, {-3, "0:00"}, {std::nanf(""), "0:00"},
      {1e30f, nullptr},
  };
  for (const Case& c : cases) {
    std::string text = TimeText(c.seconds);
    if (c.expected)
      EXPECT_EQ(text, c.expected) << c.seconds;
    else
      EXPECT_FALSE(text.empty());
  }
}

TEST(TextFormat, CasingOfTheGamesLanguages) {
  EXPECT_EQ(ToUpperText("miércoles"), "MIÉRCOLES");
  EXPECT_EQ(ToUpperText("Avaricia y niño"), "AVARICIA Y NIÑO");
  EXPECT_EQ(ToLowerText("SÁBADO ÑU"), "sábado ñu");
  // In Unicode ÷ sits 0x20 above ×, the same gap as between é and É, so shifting the whole range
  // would turn one sign into the other.
  EXPECT_EQ(ToUpperText("a×b÷c"), "A×B÷C");
  EXPECT_EQ(ToUpperText("♟ 3"), "♟ 3");
  EXPECT_EQ(UpperFirst("mayo"), "Mayo");
  // ñ takes two bytes in UTF-8, so the first character must be changed, not the first byte.
  EXPECT_EQ(UpperFirst("ñu"), "Ñu");
  EXPECT_EQ(UpperFirst("éxito total"), "Éxito total");
  EXPECT_EQ(UpperFirst(""), "");
}

}  // namespace
}  // namespace zk
