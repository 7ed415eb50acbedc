// Tests of the start-up configuration: the shipped file's colours and addresses, and the
// reader's faults.
#include "app/startup_config.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zk {
namespace {

using nlohmann::json;

// A file that cannot be opened gives an empty string here, so the failure shows only when a caller
// parses the text.
std::string ShippedText() {
  std::ifstream file(std::string(ZIRKA_SOURCE_ASSETS) + "/" + StartupConfig::FileName);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A parse fault is reported with EXPECT, since gtest's ASSERT macros cannot be used in a function
// that returns a value. The test then runs on with a default config, so later failures may only
// follow from the first.
StartupConfig Shipped() {
  std::string error;
  auto config = ParseStartupConfig(ShippedText(), StartupConfig::FileName, error);
  EXPECT_TRUE(config) << error;
  return config.value_or(StartupConfig{});
}

// WCAG relative luminance and contrast ratio.
double Luminance(const RgbaColor& c) {
  // Undoes the sRGB encoding before the channels are weighted: 0.5 becomes about 0.214. Alpha
  // plays no part in the result.
  auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
// Taking the larger luminance on top makes the order of the arguments irrelevant. Equal colours
// give 1, white on black gives 1.05 / 0.05 = 21.
double Contrast(const RgbaColor& a, const RgbaColor& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Straight-line distance between the encoded r, g and b values, alpha left out. Black to white is
// about 1.73.
double Distance(const RgbaColor& a, const RgbaColor& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

TEST(StartupConfig, ShippedFileIsComplete) {
  StartupConfig config = Shipped();
  for (const auto& world : config.demonBlockColors) EXPECT_GE(world.colors.size(), 8u);
  // The parts are floats, so they are compared within a tolerance, alpha included.
  auto near = [](const RgbaColor& a, const RgbaColor& b) {
    return std::fabs(a.r - b.r) < 1e-4 && std::fabs(a.g - b.g) < 1e-4 &&
           std::fabs(a.b - b.b) < 1e-4 && std::fabs(a.a - b.a) < 1e-4;
  };
  EXPECT_TRUE(near(config.darkColor, {0, 0.07f, 0.17f, 1}));
  EXPECT_TRUE(near(config.darkSoftColor, {0.2f, 0.25f, 0.33f, 1}));
  for (const std::string* url : {&config.privacyPolicyURL, &config.storeURL, &config.GameURL}) {
    // With start position 0, rfind can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
  }
}

TEST(StartupConfig, ShippedColoursReadOnTheDarkBackground) {
  StartupConfig config = Shipped();
  for (int w = 0; w < StartupConfig::NumWorlds; ++w) {
    SCOPED_TRACE("world " + std::to_string(w));
    // The dark colour (0, 0.07, 0.17) has a luminance of about 0.006, so a colour needs about 4 *
    // 0.056 - 0.05 = 0.174 to pass.
    EXPECT_GE(Contrast(config.demonColors[w], config.darkColor), 4.0);
    // Looking only at lower indices checks each pair of worlds once and never a world against
    // itself.
    for (int other = 0; other < w; ++other) {
      EXPECT_GT(Distance(config.demonColors[w], config.demonColors[other]), 0.25) << other;
    }
    // Pieces of one level must be told apart from the board and from each other.
    const auto& pieces = config.demonBlockColors[w].colors;
    for (size_t k = 0; k < pieces.size(); ++k) {
      EXPECT_GE(Contrast(pieces[k], config.darkColor), 4.0) << "piece " << k;
      // Contrast ignores alpha, so opacity needs its own check: a see-through piece would blend
      // with what lies behind it.
      EXPECT_EQ(pieces[k].a, 1.f);
      for (size_t j = 0; j < k; ++j)
        EXPECT_GT(Distance(pieces[k], pieces[j]), 0.3) << k << " vs " << j;
    }
  }
}

TEST(StartupConfig, HexColours) {
  auto c = ParseHexColor("#FF8000");
  ASSERT_TRUE(c);
  // Hex 80 is 128, and a colour written without alpha digits comes out opaque.
  EXPECT_EQ(*c, (RgbaColor{1, 128 / 255.f, 0, 1}));
  auto withAlpha = ParseHexColor("#00ff0080");
  ASSERT_TRUE(withAlpha);
  EXPECT_FLOAT_EQ(withAlpha->a, 128 / 255.f);
  // Wrong lengths, a missing hash and non-hex digits are all refused; the last entry has ten
  // digits.
  for (const char* bad : {"", "#", "FF8000", "#FF800", "#GG8000", "#FF8000F", "#FF80000000"}) {
    EXPECT_FALSE(ParseHexColor(bad)) << bad;
  }
}

TEST(StartupConfig, FaultsNameTheFileAndTheMember) {
  struct Case {
    const char* what;
    // Edits a copy of the valid configuration in place; the lambdas capture nothing, so they
    // convert to this plain pointer.
    void (*change)(json&);
    // Text the error must contain, with the index where the fault is in one array element.
    const char* mention;
  };
  const Case cases[] = {
      {"six world colours", [](json& j) { j["demonColors"].erase(6); }, "demonColors"},
      {"missing table", [](json& j) { j.erase("demonMidColors"); }, "demonMidColors missing"},
      {"bad hex", [](json& j) { j["demonSecColors"][3] = "#GG0000"; }, "demonSecColors[3]"},
      {"colour part out of range",
       [](json& j) {
         // An optional member is still checked when it is present.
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
    // A fresh copy for each case keeps one case's fault from hiding the next.
    json changed = good;
    c.change(changed);
    std::string error;
    EXPECT_FALSE(ParseStartupConfig(changed.dump(), "startup_config.json", error)) << c.what;
    // The message must open with the file name passed to the parser.
    EXPECT_EQ(error.rfind("startup_config.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.mention), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(ParseStartupConfig("{ not json", "startup_config.json", error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  // Valid JSON, but the top level is an array instead of an object.
  EXPECT_FALSE(ParseStartupConfig("[]", "startup_config.json", error));

  // The dark colours may be left out and keep their defaults.
  json noDark = good;
  noDark.erase("darkColor");
  auto config = ParseStartupConfig(noDark.dump(), "startup_config.json", error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->darkColor, StartupConfig{}.darkColor);
}

}  // namespace
}  // namespace zk
