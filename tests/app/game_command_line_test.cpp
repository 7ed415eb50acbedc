// The game's command line: its own flags join the host's, and the usage lists them all.
#include "app/game_command_line.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// An accepted value is a screen name, then optionally a world and a level, split by colons. A part
// left out reads as -1, so "Tutorial:3" gives world 3 and level -1. World 6 passes and 7 fails,
// and an empty, negative or non-numeric part rejects the whole value.
TEST(GameCommandLine, OpenTakesAScreenWithAnOptionalWorldAndLevel) {
  struct Case {
    const char* value;
    bool ok;
    int world, level;
  };
  const Case cases[] = {
      {"Menu", true, -1, -1},
      {"Tutorial:3", true, 3, -1},
      {"LevelComplete:1:40", true, 1, 40},
      {"Gameplay:6:2", true, 6, 2},
      {"Tutorial:7", false, 0, 0},
      {"Tutorial:", false, 0, 0},
      {"Tutorial:2:", false, 0, 0},
      {"Tutorial:x", false, 0, 0},
      {"Tutorial:2:-1", false, 0, 0},
      {"Tuto rial", false, 0, 0},
  };
  for (const Case& c : cases) {
    Options o;
    ParseResult r = GameCommandLine::Parse({"--open", c.value}, o);
    EXPECT_EQ(r.ok, c.ok) << c.value << ": " << r.error;
    // The world and level of a rejected case are mere fillers and are not compared.
    if (!c.ok || !r.ok) continue;
    EXPECT_EQ(o.openWorld, c.world) << c.value;
    EXPECT_EQ(o.openLevel, c.level) << c.value;
  }
}

TEST(GameCommandLine, UsageListsEveryFlagInTheTablesOrderWithHelpLast) {
  Options o;
  const std::vector<CommandLineFlag> flags = GameCommandLine::Flags(o);
  const std::string usage = GameCommandLine::Usage();
  size_t at = 0;
  for (const auto& f : flags) {
    // Searching from the previous hit makes a flag listed too early count as missing. The spaces
    // around the name stop a longer flag from matching.
    const size_t found = usage.find("  " + f.name + " ", at);
    ASSERT_NE(found, std::string::npos) << f.name << " missing or out of order";
    at = found;
  }
  EXPECT_EQ(flags.back().name, "--help");
  EXPECT_TRUE(GameCommandLine::Parse({"--headless", "--open", "Daily", "--no-ads-fill"}, o).ok);
  EXPECT_TRUE(o.headless) << "the host's flags parse into the same options";
  EXPECT_EQ(o.openScreen, "Daily");
  EXPECT_TRUE(o.noAdsFill);
}

}  // namespace
}  // namespace zk
