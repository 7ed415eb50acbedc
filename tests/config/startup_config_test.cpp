// Tests of the start-up configuration: the shipped file's colours and addresses, and the
// reader's faults.
#include "config/startup_config.h"
#include "level/world_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zk {
namespace {

using nlohmann::json;

// Checks the shipped start-up configuration and the parser that reads it. ShippedText gives the
// asset file's text; Shipped parses it for the tests that measure colours, by contrast, by plain
// RGB distance and by how far apart they look in four kinds of sight. The fault test starts from
// that same text, spoils one thing at a time and expects an error naming the file and the member.
// A file that cannot be opened gives empty text here, so it shows up as a parse failure.
std::string ShippedText() {
  std::ifstream file(std::string(ZIRKA_SOURCE_ASSETS) + "/" + StartupConfig::FileName);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A parse failure is reported with its reason, then a default configuration is returned, so the
// calling test goes on without reading an empty optional.
StartupConfig Shipped() {
  std::string error;
  auto config = ParseStartupConfig(ShippedText(), StartupConfig::FileName, error);
  EXPECT_TRUE(config) << error;
  return config.value_or(StartupConfig{});
}

// WCAG relative luminance and contrast ratio.
double Luminance(const RgbaColor& c) {
  auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so black gives 0 and white 1. They hold for linear light, which is
  // why each channel is converted first.
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
// The brighter colour always goes on top, so the order of the arguments does not matter: equal
// colours give 1, black against white 1.05 / 0.05 = 21.
double Contrast(const RgbaColor& a, const RgbaColor& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
double Distance(const RgbaColor& a, const RgbaColor& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

TEST(StartupConfig, ShippedFileIsComplete) {
  StartupConfig config = Shipped();
  for (const auto& world : config.demonBlockColors) EXPECT_GE(world.colors.size(), 8u);
  auto near = [](const RgbaColor& a, const RgbaColor& b) {
    return std::fabs(a.r - b.r) < 1e-4 && std::fabs(a.g - b.g) < 1e-4 &&
           std::fabs(a.b - b.b) < 1e-4 && std::fabs(a.a - b.a) < 1e-4;
  };
  EXPECT_TRUE(near(config.darkColor, {0, 0.07f, 0.17f, 1}));
  EXPECT_TRUE(near(config.darkSoftColor, {0.2f, 0.25f, 0.33f, 1}));
  for (const std::string* url : {&config.privacyPolicyURL, &config.storeURL, &config.GameURL}) {
    // rfind from position 0 can match only at the very start, so 0 means the prefix is there and
    // npos that it is not.
    EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
  }
}

TEST(StartupConfig, ShippedColoursReadOnTheDarkBackground) {
  StartupConfig config = Shipped();
  for (int w = 0; w < kWorldCountWithDaily; ++w) {
    SCOPED_TRACE("world " + std::to_string(w));
    EXPECT_GE(Contrast(config.demonColors[w], config.darkColor), 4.0);
    // Looking only at earlier worlds compares each pair once and never a colour with itself.
    for (int other = 0; other < w; ++other) {
      EXPECT_GT(Distance(config.demonColors[w], config.demonColors[other]), 0.25) << other;
    }
    // Pieces of one level must be told apart from the board and from each other.
    const auto& pieces = config.demonBlockColors[w].colors;
    for (size_t k = 0; k < pieces.size(); ++k) {
      EXPECT_GE(Contrast(pieces[k], config.darkColor), 4.0) << "piece " << k;
      // Contrast and Distance ignore alpha, so their results hold for the drawn piece only if it
      // is opaque.
      EXPECT_EQ(pieces[k].a, 1.f);
      for (size_t j = 0; j < k; ++j)
        EXPECT_GT(Distance(pieces[k], pieces[j]), 0.3) << k << " vs " << j;
    }
  }
}

// Piece colours as colour-blind players see them. Dichromacy is simulated with the matrices
// of Machado, Oliveira & Fernandes, "A Physiologically-based Model for Simulation of Color
// Vision Deficiency", IEEE TVCG 15(6), 2009, at severity 1.0, applied to linear RGB and
// clamped; distances are CIELAB ΔE76 (D65). tools/piece_palette.py does the same maths.
enum class Sight { Normal, Protan, Deutan, Tritan };
// The order matters: the expected distances in the known-values test are indexed by it.
constexpr std::array<Sight, 4> kSights{Sight::Normal, Sight::Protan, Sight::Deutan, Sight::Tritan};
const char* SightName(Sight s) {
  switch (s) {
    case Sight::Normal:
      return "normal";
    case Sight::Protan:
      return "protanopia";
    case Sight::Deutan:
      return "deuteranopia";
    case Sight::Tritan:
      return "tritanopia";
  }
  return "?";
}

using Matrix = std::array<std::array<double, 3>, 3>;
const Matrix& Dichromat(Sight s) {
  static const Matrix protan{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
  static const Matrix deutan{{{0.367322, 0.860646, -0.227968},
                              {0.280085, 0.672501, 0.047413},
                              {-0.011820, 0.042940, 0.968881}}};
  static const Matrix tritan{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};
  // Normal would fall through to the tritan matrix, so SeenAs does not call this for it. Each
  // matrix row adds up to 1 within rounding, which keeps greys unchanged.
  return s == Sight::Protan ? protan : s == Sight::Deutan ? deutan : tritan;
}

struct Lab {
  double l, a, b;
};

Lab SeenAs(const RgbaColor& c, Sight sight) {
  auto linear = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  std::array<double, 3> rgb{linear(c.r), linear(c.g), linear(c.b)};
  if (sight != Sight::Normal) {
    const Matrix& m = Dichromat(sight);
    std::array<double, 3> out{};
    // Saturated colours can leave the range: pure red in protanopia gives -0.003882 for blue,
    // which becomes 0.
    for (int i = 0; i < 3; ++i)
      out[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
    rgb = out;
  }
  // Dividing by the D65 white makes white come out as x = y = z = 1, hence l = 100 and a = b = 0.
  double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
  double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
  double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
  // The two branches meet at t = 216 / 24389, where both give 6 / 29, about 0.207. For black the
  // straight part gives 16 / 116, so l is 0.
  auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(const RgbaColor& p, const RgbaColor& q, Sight sight) {
  Lab a = SeenAs(p, sight), b = SeenAs(q, sight);
  return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) +
                   (a.b - b.b) * (a.b - b.b));
}

// value() throws on text that does not parse, so a mistyped colour stops the test instead of being
// measured.
RgbaColor Hex(const char* text) {
  return ParseHexColor(text).value();
}

TEST(StartupConfig, ColourBlindDistancesMatchKnownValues) {
  Lab red = SeenAs(Hex("#FF0000"), Sight::Normal);
  EXPECT_NEAR(red.l, 53.24, 0.01);
  EXPECT_NEAR(red.a, 80.09, 0.01);
  EXPECT_NEAR(red.b, 67.20, 0.01);
  EXPECT_NEAR(SeenAs(Hex("#FFFFFF"), Sight::Deutan).l, 100.0, 0.01);  // grey stays grey

  // Pairs that looked alike to colour-blind players in earlier piece colours, and how far
  // apart they are in each sight (normal, protanopia, deuteranopia, tritanopia).
  struct Case {
    const char* a;
    const char* b;
    std::array<double, 4> expected;
  };
  // Each pair falls below the 12 required of shipped pieces in at least one sight, though all
  // three are far apart in normal sight: the first drops from 38.33 to 3.54 in protanopia.
  const Case cases[] = {
      {"#29CC29", "#ABCC29", {38.33, 3.54, 11.17, 39.96}},
      {"#59DDFF", "#FFA6FF", {72.30, 16.96, 3.71, 79.18}},
      {"#33FF33", "#2EE6AE", {66.24, 68.08, 58.36, 9.48}},
  };
  for (const Case& c : cases) {
    for (size_t s = 0; s < kSights.size(); ++s) {
      EXPECT_NEAR(DeltaE(Hex(c.a), Hex(c.b), kSights[s]), c.expected[s], 0.01)
          << c.a << " vs " << c.b << ", " << SightName(kSights[s]);
    }
  }
}

// The pieces of one level (at most eight) must be told apart by colour-blind players too.
TEST(StartupConfig, ShippedPieceColoursStayApartForColourBlindPlayers) {
  constexpr size_t kPiecesPerLevel = 8;
  constexpr double kMinNormal = 20, kMinColourBlind = 12;
  StartupConfig config = Shipped();
  for (int w = 0; w < kWorldCountWithDaily; ++w) {
    const auto& pieces = config.demonBlockColors[w].colors;
    // ASSERT rather than EXPECT, because the loops below index up to 7 and would read past a
    // shorter list. Colours beyond the eighth are not compared here.
    ASSERT_GE(pieces.size(), kPiecesPerLevel);
    for (Sight sight : kSights) {
      double need = sight == Sight::Normal ? kMinNormal : kMinColourBlind;
      for (size_t k = 0; k < kPiecesPerLevel; ++k) {
        for (size_t j = 0; j < k; ++j) {
          double d = DeltaE(pieces[j], pieces[k], sight);
          EXPECT_GE(d, need) << "world " << w << ", colours " << j << " and " << k << ", "
                             << SightName(sight);
        }
      }
    }
  }
}

TEST(StartupConfig, HexColours) {
  auto c = ParseHexColor("#FF8000");
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, (RgbaColor{1, 128 / 255.f, 0, 1}));
  // The last two of eight digits are alpha, here 0x80 = 128 of 255; six digits, as above, mean
  // alpha 1. Lower case is accepted too.
  auto withAlpha = ParseHexColor("#00ff0080");
  ASSERT_TRUE(withAlpha);
  EXPECT_FLOAT_EQ(withAlpha->a, 128 / 255.f);
  // Covers a missing #, a digit that is not hexadecimal, and digit counts other than six or eight.
  for (const char* bad : {"", "#", "FF8000", "#FF800", "#GG8000", "#FF8000F", "#FF80000000"}) {
    EXPECT_FALSE(ParseHexColor(bad)) << bad;
  }
}

TEST(StartupConfig, FaultsNameTheFileAndTheMember) {
  struct Case {
    const char* what;
    void (*change)(json&);
    const char* mention;
  };
  const Case cases[] = {
      {"six world colours", [](json& j) { j["demonColors"].erase(6); }, "demonColors"},
      {"missing table", [](json& j) { j.erase("demonMidColors"); }, "demonMidColors missing"},
      {"bad hex", [](json& j) { j["demonSecColors"][3] = "#GG0000"; }, "demonSecColors[3]"},
      {"colour part out of range",
       [](json& j) {
         j["darkColor"] = {0, 2, 0, 1};
       },
       "darkColor"},
      {"too few piece colours",
       [](json& j) { j["demonBlockColors"][2]["colors"] = json::array({"#FFFFFF"}); },
       "demonBlockColors[2].colors has 1 colours"},
      {"piece list not an object", [](json& j) { j["demonBlockColors"][0] = "#FFFFFF"; },
       "demonBlockColors[0]"},
      {"script address", [](json& j) { j["storeURL"] = "javascript:alert(1)"; }, "storeURL"},
      {"file address", [](json& j) { j["privacyPolicyURL"] = "file:///etc/passwd"; },
       "privacyPolicyURL"},
      {"address with a space", [](json& j) { j["GameURL"] = "https://zirka.example/a b"; },
       "GameURL"},
      {"address missing", [](json& j) { j.erase("GameURL"); }, "GameURL missing"},
  };
  const json good = json::parse(ShippedText());
  for (const Case& c : cases) {
    // A fresh copy per case, so one fault cannot hide the next.
    json changed = good;
    c.change(changed);
    std::string error;
    EXPECT_FALSE(ParseStartupConfig(changed.dump(), "startup_config.json", error)) << c.what;
    // The prefix is the name passed in, not a path that was read, since the text comes from
    // memory.
    EXPECT_EQ(error.rfind("startup_config.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.mention), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(ParseStartupConfig("{ not json", "startup_config.json", error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  EXPECT_FALSE(ParseStartupConfig("[]", "startup_config.json", error));

  // Faults the JSON reader raises beyond syntax: numbers out of range, broken UTF-8.
  json marked = good;
  // A json number cannot hold 1E400, so a marker goes in first and is swapped in the text. 0.25 is
  // exact in binary and prints as just these four characters, which the replace below counts on.
  marked["darkColor"] = json::array({0.25, 0.25, 0.25});
  const std::string text = marked.dump();
  for (const char* number : {"1E400", "-1E400", "1e99999"}) {
    std::string broken = text;
    broken.replace(broken.find("0.25"), 4, number);
    EXPECT_FALSE(ParseStartupConfig(broken, "startup_config.json", error)) << number;
    EXPECT_EQ(error.rfind("startup_config.json: ", 0), 0u) << error;
    EXPECT_NE(error.find("1"), std::string::npos) << error;
  }
  std::string badText = text;
  // Byte 0xFF never occurs in UTF-8. It is put in after dump(), which would throw on such a
  // string.
  badText.replace(badText.find("https"), 1, "\xff");
  EXPECT_FALSE(ParseStartupConfig(badText, "startup_config.json", error));
  EXPECT_EQ(error.rfind("startup_config.json: ", 0), 0u) << error;

  // The dark colours may be left out and keep their defaults.
  json noDark = good;
  noDark.erase("darkColor");
  auto config = ParseStartupConfig(noDark.dump(), "startup_config.json", error);
  ASSERT_TRUE(config) << error;
  // Compared with a freshly built StartupConfig, so the test follows the default if it changes.
  EXPECT_EQ(config->darkColor, StartupConfig{}.darkColor);
}

}  // namespace
}  // namespace zk
