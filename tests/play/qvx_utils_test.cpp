// Colour conversions of the scenery helpers.
#include "scenery/qvx_utils.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

void ExpectColor(Color a, Color b, float tol = 1e-3f) {
  EXPECT_NEAR(a.r, b.r, tol);
  EXPECT_NEAR(a.g, b.g, tol);
  EXPECT_NEAR(a.b, b.b, tol);
  EXPECT_NEAR(a.a, b.a, tol);
}

TEST(QvxUtils, HsvRoundTripsAndKnownHues) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  for (Case c : {Case{{1, 0, 0}, 0, 1, 1}, Case{{0, 1, 0}, 120, 1, 1}, Case{{0, 0, 1}, 240, 1, 1},
                 Case{{1, 0, 1}, 300, 1, 1}, Case{{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},
                 Case{{0, 0, 0}, 0, 0, 0}, Case{{1, 0.5f, 0}, 30, 1, 1}}) {
    HSV hsv = QVX_Utils::ToHSV(c.rgb);
    EXPECT_NEAR(hsv.h, c.h, 0.01f);
    EXPECT_NEAR(hsv.s, c.s, 1e-4f);
    EXPECT_NEAR(hsv.v, c.v, 1e-4f);
    ExpectColor(QVX_Utils::FromHSV(hsv, 0.25f), c.rgb.WithAlpha(0.25f));
  }
  // Hues outside 0..360 wrap.
  ExpectColor(QVX_Utils::FromHSV({-120, 1, 1}), Color(0, 0, 1));
  ExpectColor(QVX_Utils::FromHSV({480, 1, 1}), Color(0, 1, 0));
}

TEST(QvxUtils, DarkerBrighterAndSaturationKeepHueAndAlpha) {
  Color c{0.8f, 0.4f, 0.2f, 0.5f};
  ExpectColor(QVX_Utils::Darker(c, 0.5f), Color(0.4f, 0.2f, 0.1f, 0.5f));
  ExpectColor(QVX_Utils::Brighter(Color(0.4f, 0.2f, 0.1f, 0.5f), 1), c);
  ExpectColor(QVX_Utils::Brighter(c, 1), Color(1, 0.5f, 0.25f, 0.5f));  // clamped at full value
  ExpectColor(QVX_Utils::WithSaturation(c, 0), Color(0.8f, 0.8f, 0.8f, 0.5f));
}

TEST(QvxUtils, HexTextBothWays) {
  EXPECT_EQ(QVX_Utils::ToHex(Color::FromHex(0xFF2E88)), "FF2E88");
  EXPECT_EQ(QVX_Utils::ToHex(Color(2, -1, 0.5f)), "FF0080") << "clamped";
  ExpectColor(*QVX_Utils::FromHex("#ff2e88"), Color::FromHex(0xFF2E88));
  ExpectColor(*QVX_Utils::FromHex("A45CFF"), Color::FromHex(0xA45CFF));
  for (const char* bad : {"", "#", "FF2E8", "FF2E889", "GG0000", "#12 456", "0xFF00"}) {
    EXPECT_FALSE(QVX_Utils::FromHex(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace zk
