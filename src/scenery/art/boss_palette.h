// Colours of the boss pictures: greys for the tinted parts and the fixed colours of faces,
// flames, gold, steel and gems.
#pragma once

#include "platform/core/math.h"

namespace zk::art::boss_palette {

// Greys for tinted parts: white becomes the tint, darker greys its shades.
inline constexpr Color kLight{1, 1, 1, 1};
inline constexpr Color kBase{0.86f, 0.86f, 0.86f, 1};
inline constexpr Color kShade{0.64f, 0.64f, 0.64f, 1};
inline constexpr Color kDark{0.42f, 0.42f, 0.42f, 1};
inline constexpr Color kDeep{0.24f, 0.24f, 0.24f, 1};
// Second-colour parts (tinted black on the boss): white = full second colour.
inline constexpr Color kSecond{1, 1, 1, 1};

inline constexpr Color kWhite = Color::FromHex(0xFFF6E0);
inline constexpr Color kFangColor = Color::FromHex(0xFFFDF5);
inline constexpr Color kGold = Color::FromHex(0xFFCF3A);
inline constexpr Color kGoldLight = Color::FromHex(0xFFF0A0);
inline constexpr Color kGoldDark = Color::FromHex(0xB97F12);
inline constexpr Color kRed = Color::FromHex(0xE8173F);
inline constexpr Color kRedLight = Color::FromHex(0xFF7A98);
inline constexpr Color kTongue = Color::FromHex(0xE2475E);
inline constexpr Color kTongueDark = Color::FromHex(0xA82240);
inline constexpr Color kDrool = Color::FromHex(0xCDEFFF, 0.95f);
inline constexpr Color kVenom = Color::FromHex(0xC6FF3A);
inline constexpr Color kVenomDark = Color::FromHex(0x5FA812);
inline constexpr Color kFlame = Color::FromHex(0xFF6A14);
inline constexpr Color kFlameCore = Color::FromHex(0xFFD43A);
inline constexpr Color kSteel = Color::FromHex(0xE8EEF6);
inline constexpr Color kSteelShade = Color::FromHex(0xA9B6C8);
inline constexpr Color kSteelEdge = Color::FromHex(0xFFFFFF);
inline constexpr Color kLeather = Color::FromHex(0x7A3E1E);
inline constexpr Color kLeatherLight = Color::FromHex(0xA85E30);
inline constexpr Color kBlush = Color::FromHex(0xFF6F91, 0.55f);
inline constexpr Color kGem = Color::FromHex(0xE8264A);
inline constexpr Color kGemBlue = Color::FromHex(0x3A7BFF);
inline constexpr Color kGemGreen = Color::FromHex(0x2FD67A);

}  // namespace zk::art::boss_palette
