// The host's command line: good values parsed, bad ones rejected with a line naming the flag.
#include "platform/host/command_line.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// The host's flags and --help, as a program with no flags of its own parses them.
ParseResult Parse(const std::vector<std::string>& args, HostOptions& o) {
  // The flags are bound to o, so parsing with them writes the values straight into it. That means
  // o must outlive this vector.
  std::vector<CommandLineFlag> flags = CommandLine::HostFlags(o);
  // HostFlags does not include help, so it is appended here. Without this line -h would be an
  // unknown option.
  flags.push_back(CommandLine::HelpFlag(o));
  return CommandLine::Parse(args, flags);
}

TEST(CommandLine, ParsesEveryFlagInBothForms) {
  HostOptions o;
  // One call mixes "--flag value" and "--flag=value", so a value must be consumed with its flag
  // and not read as the next option. The lone "-" after --log counts as a value too.
  ParseResult r = Parse({"--headless",
                         "--frames",
                         "10",
                         "--seconds=2.5",
                         "--screenshot",
                         "a.png",
                         "--size",
                         "720x1280",
                         "--data-dir",
                         "/tmp/d",
                         "--assets=/tmp",
                         "--lang",
                         "es",
                         "--date",
                         "2024-03-18T09:30",
                         "--seed",
                         "18446744073709551615",
                         "--log",
                         "-",
                         "--verbose"},
                        o);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 10);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  // --assets must name an existing folder, which is why it gets /tmp. Nothing here creates /tmp/d
  // for --data-dir.
  EXPECT_EQ(o.assetsDir, "/tmp");
  EXPECT_EQ(o.lang, "es");
  EXPECT_EQ(o.date, "2024-03-18T09:30");
  ASSERT_TRUE(o.seed.has_value());
  // This is 2^64 - 1, the largest unsigned 64-bit value. Parsing through a signed integer or a
  // double would lose it.
  EXPECT_EQ(*o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.logFile, "-");
  EXPECT_TRUE(o.verbose);
  EXPECT_FALSE(o.help);

  // Fresh options show the defaults. An empty seed stays distinct from a given seed of 0.
  HostOptions d;
  ASSERT_TRUE(Parse(std::vector<std::string>{}, d).ok);
  EXPECT_FALSE(d.headless);
  EXPECT_EQ(d.width, 540);
  EXPECT_EQ(d.height, 960);
  EXPECT_FALSE(d.seed.has_value());
}

// A bare date is stored with T00:00 appended, while one with a time is stored as given. 2024-02-29
// is a real leap day, whereas the rejection cases refuse 2024-02-30.
TEST(CommandLine, DateAloneStartsAtMidnight) {
  struct Case {
    const char* given;
    const char* stored;
  } cases[] = {
      {"2026-12-23", "2026-12-23T00:00"},
      {"2026-12-23T18:45", "2026-12-23T18:45"},
      {"2024-02-29", "2024-02-29T00:00"},
  };
  for (const Case& c : cases) {
    HostOptions o;
    ParseResult r = Parse(std::vector<std::string>{"--date", c.given}, o);
    ASSERT_TRUE(r.ok) << c.given << ": " << r.error;
    EXPECT_EQ(o.date, c.stored);
  }
}

TEST(CommandLine, RejectsUnknownFlagsAndBadValuesNamingThem) {
  struct Case {
    std::vector<std::string> args;
    // A fragment the error must contain. Cases that list only the flag leave the rest of the
    // wording free.
    std::string mentions;
  } cases[] = {
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"headless"}, "unknown option 'headless'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames '0'"},
      {{"--frames", "12abc"}, "--frames '12abc' is not a whole number"},
      {{"--frames", "99999999999999999999"}, "--frames"},
      {{"--seconds", "nan"}, "--seconds 'nan'"},
      {{"--seconds", "-1"}, "--seconds '-1'"},
      {{"--size", "540"}, "--size '540'"},
      {{"--size", "0x960"}, "--size '0x960'"},
      {{"--size", "100000x100000"}, "--size"},
      {{"--lang", "fr"}, "--lang 'fr' must be en or es"},
      {{"--date", "2024-02-30T10:00"}, "--date"},
      {{"--date", "2024-02-30"}, "--date"},
      {{"--date", "2024-03-1"}, "--date"},
      {{"--date", "2024-03-18T25:00"}, "--date"},
      {{"--seed", "-3"}, "--seed"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--screenshot="}, "--screenshot"},
      {{"--bad\x1b[2Jname"}, "unknown option '--bad?[2Jname'"},  // control bytes are not echoed
      // A missing assets folder must not fall back to other assets.
      {{"--assets", "/nonexistent/zirka-assets"},
       "--assets '/nonexistent/zirka-assets' is not a folder"},
      {{"--assets", "/etc/hostname"}, "is not a folder"},
      {{"--data-dir", "/etc/hostname"}, "--data-dir '/etc/hostname' is a file, not a folder"},
  };
  // Among the cases, 0x960 has the WxH form but a width of 0, and 99999999999999999999 exceeds 64
  // bits. The "is a file" case needs /etc/hostname to exist on the machine running the test.
  for (const Case& c : cases) {
    HostOptions o;
    ParseResult r = Parse(c.args, o);
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, UsageListsEveryFlag) {
  HostOptions o;
  std::string usage = CommandLine::Usage(CommandLine::HostFlags(o));
  for (const auto& f : CommandLine::HostFlags(o))
    EXPECT_NE(usage.find(f.name), std::string::npos) << f.name;
  // Asking for help is a successful parse, so a caller has to check o.help as well as ok.
  EXPECT_TRUE(Parse({"-h"}, o).ok);
  EXPECT_TRUE(o.help);
}

}  // namespace
}  // namespace zk
