// Colour conversions (HSV, darker, brighter, saturation, RRGGBB text), random booleans and an
// in-place shuffle used by the scenery and the screens.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"

namespace zk {

struct HSV {
  float h = 0;  // hue in degrees, 0 <= h < 360
  float s = 0;  // 0..1
  float v = 0;  // 0..1
};

struct QVX_Utils {
  static HSV ToHSV(Color c);
  // Alpha of the result = `alpha`.
  static Color FromHSV(HSV hsv, float alpha = 1);
  // Value scaled by (1 - amount) / (1 + amount), clamped; hue, saturation and alpha kept.
  static Color Darker(Color c, float amount);
  static Color Brighter(Color c, float amount);
  // Saturation set to `saturation` (0..1), the rest kept.
  static Color WithSaturation(Color c, float saturation);
  // "RRGGBB" in upper case (alpha left out).
  static std::string ToHex(Color c);
  // "RRGGBB" or "#RRGGBB" (case-insensitive); nullopt for anything else.
  static std::optional<Color> FromHex(std::string_view text);
  // True or false with equal chance from the shared random source.
  static bool RandomBool();
  static bool RandomBool(Random& random) { return random.Bool(); }
  template <class T>
  static void Shuffle(std::vector<T>& items) {
    Random::Shared().Shuffle(items);
  }
};

}  // namespace zk
