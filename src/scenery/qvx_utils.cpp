// Colour conversions and small random helpers.
#include "scenery/qvx_utils.h"

#include <cmath>
#include <cstdio>

#include "platform/draw/draw_list.h"

namespace zk {

// Converts colours between RGB, HSV and hex text, and draws random booleans. Darker, Brighter and
// WithSaturation go through ToHSV, change one component and return through FromHSV, passing the
// original alpha along because HSV carries none.
HSV QVX_Utils::ToHSV(Color c) {
  float mx = std::max({c.r, c.g, c.b});
  float mn = std::min({c.r, c.g, c.b});
  float d = mx - mn;
  HSV out;
  out.v = mx;
  out.s = mx > 0 ? d / mx : 0;
  // A grey has d = 0: hue stays at 0 and the divisions by d below are never reached.
  if (d <= 0) return out;
  float h;
  if (mx == c.r) {
    h = std::fmod((c.g - c.b) / d, 6.f);
  } else if (mx == c.g) {
    h = (c.b - c.r) / d + 2;
  } else {
    h = (c.r - c.g) / d + 4;
  }
  h *= 60;
  // Reds with more blue than green come out negative: (1, 0, 0.5) gives -0.5 * 60 = -30, wrapped
  // to 330.
  if (h < 0) h += 360;
  // Adding 360 to a tiny negative hue can round to exactly 360, which would break h < 360.
  out.h = h >= 360 ? 0 : h;
  return out;
}

Color QVX_Utils::FromHSV(HSV hsv, float alpha) {
  float h = std::fmod(hsv.h, 360.f);
  if (h < 0) h += 360;
  float s = Clamp01(hsv.s), v = Clamp01(hsv.v);
  float c = v * s;
  float x = c * (1 - std::fabs(std::fmod(h / 60.f, 2.f) - 1));
  float m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h / 60.f)) {
    case 0:
      r = c;
      g = x;
      break;
    case 1:
      r = x;
      g = c;
      break;
    case 2:
      g = c;
      b = x;
      break;
    case 3:
      g = x;
      b = c;
      break;
    case 4:
      r = x;
      b = c;
      break;
    default:
      r = c;
      b = x;
      break;
  }
  // For h = 210, s = 0.5, v = 0.8: c = 0.4, x = 0.2, m = 0.4, and sector 3 gives (0.4, 0.6, 0.8).
  return {r + m, g + m, b + m, alpha};
}

Color QVX_Utils::Darker(Color c, float amount) {
  HSV hsv = ToHSV(c);
  hsv.v = Clamp01(hsv.v * (1 - amount));
  return FromHSV(hsv, c.a);
}

Color QVX_Utils::Brighter(Color c, float amount) {
  HSV hsv = ToHSV(c);
  hsv.v = Clamp01(hsv.v * (1 + amount));
  return FromHSV(hsv, c.a);
}

Color QVX_Utils::WithSaturation(Color c, float saturation) {
  HSV hsv = ToHSV(c);
  hsv.s = Clamp01(saturation);
  return FromHSV(hsv, c.a);
}

std::string QVX_Utils::ToHex(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
  return buf;
}

std::optional<Color> QVX_Utils::FromHex(std::string_view text) {
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  uint32_t v = 0;
  for (char ch : text) {
    int d;
    if (ch >= '0' && ch <= '9') {
      d = ch - '0';
    } else if (ch >= 'a' && ch <= 'f') {
      d = ch - 'a' + 10;
    } else if (ch >= 'A' && ch <= 'F') {
      d = ch - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // Six digits fill 24 bits at most, so v cannot overflow.
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return Color::FromHex(v);
}

bool QVX_Utils::RandomBool() {
  return Random::Shared().Bool();
}

}  // namespace zk
