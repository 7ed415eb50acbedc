// The start-up screen's configuration file: world colour tables, dark colours and addresses.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/palette.h"
#include "level/world_index.h"

namespace zk {

struct StartupConfig {
  static constexpr const char* FileName = "startup_config.json";
  static constexpr int MinBlockColors = 8;  // piece colours each world needs at least

  // Colours of the pieces of a level; colour k is piece k's.
  struct BlockColors {
    std::vector<RgbaColor> colors;
  };

  std::array<RgbaColor, kWorldCountWithDaily> demonColors{};
  std::array<RgbaColor, kWorldCountWithDaily> demonSecColors{};
  std::array<RgbaColor, kWorldCountWithDaily> demonMidColors{};
  std::array<BlockColors, kWorldCountWithDaily> demonBlockColors{};
  RgbaColor darkColor{0.f, 0.07f, 0.17f, 1.f};
  RgbaColor darkSoftColor{0.2f, 0.25f, 0.33f, 1.f};
  std::string privacyPolicyURL;
  std::string storeURL;
  std::string GameURL;
  // The settings screen's addresses; each may be left out or "" (its button is then hidden).
  std::string supportEmail;
  std::string socialPageURL;
  std::string otherGame1URL;
  std::string otherGame2URL;
};

// A colour text "#RRGGBB" or "#RRGGBBAA" (upper or lower case hex digits).
std::optional<RgbaColor> ParseHexColor(std::string_view text);

// True for an http or https address without spaces or control characters: the only kind
// of address the game hands to the link opener.
bool IsWebAddress(std::string_view url);
// A plain mail address (letters, digits, ".-_+", one "@"), the support address's form.
bool IsMailAddress(std::string_view address);

// Reads and checks the file's text. Colours are "#RRGGBB", "#RRGGBBAA" or an array of three
// or four numbers in 0..1. The three colour tables need exactly 7 entries, demonBlockColors
// 7 objects {"colors": [...]} with at least 8 colours each; the three addresses must be web
// addresses. darkColor and darkSoftColor may be left out (their defaults stay). On a fault
// returns nothing and sets `error` to a line naming the file and the fault.
std::optional<StartupConfig> ParseStartupConfig(std::string_view text, std::string_view fileName,
                                                std::string& error);

}  // namespace zk
