// Assets and data folders: the order of resolution, unsafe names, atomic writes.
#include "platform/storage/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"
#include "platform/storage/file_faults.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

// Each test works in its own new temporary directory. The folder overrides are set through static
// calls and so outlive the fixture, which is why teardown clears them as well as the files.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zirka_files_XXXXXX";
    // mkdtemp writes the generated name over the X characters, so the pattern must be a writable
    // array, and dir is copied from it only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    AssetFolder::SetCommandLineDir("");
    DataFolder::SetCommandLineDir("");
    unsetenv("ZIRKA_DATA_DIR");
    fs::remove_all(dir);
  }
  // Also creates missing parents and accepts a directory that already exists.
  std::string MakeDir(const std::string& name) {
    fs::create_directories(dir / name);
    return (dir / name).string();
  }
  fs::path dir;
};

// Only a whole ".." component is refused, not two dots inside a name: "a..b.json" and "..a" pass,
// while "a/.." fails even though it climbs no higher than the folder itself.
TEST(SafeNames, RejectsAbsoluteAndParentComponents) {
  const std::pair<const char*, bool> cases[] = {
      {"world_0.json", true}, {"levels/world_0.json", true},
      {"./a.json", true},     {"a..b.json", true},
      {"..a", true},          {"", false},
      {"/etc/passwd", false}, {"..", false},
      {"../secret", false},   {"a/../../b", false},
      {"a/..", false},        {"levels/../../x", false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(IsSafeRelativeName(name), ok) << name;
  // The explicit length keeps the embedded NUL in the view. Without it the view would end at "a",
  // which is a harmless name.
  EXPECT_FALSE(IsSafeRelativeName(std::string_view("a\0b", 3)));
}

TEST_F(FilesTest, AssetFolderTakesTheFirstExistingCandidate) {
  // All four candidates start out usable. Each step then spoils the current winner in a different
  // way (absent path, empty string, plain file), so the next one in order has to win.
  AssetFolder::Candidates c{MakeDir("cli"), MakeDir("env"), MakeDir("share"), MakeDir("src")};
  std::ofstream(dir / "plain_file") << "x";
  EXPECT_EQ(AssetFolder::Resolve(c), fs::path(c.commandLine));
  c.commandLine = (dir / "absent").string();
  EXPECT_EQ(AssetFolder::Resolve(c), fs::path(c.environment));
  c.environment = "";
  EXPECT_EQ(AssetFolder::Resolve(c), fs::path(c.installed));
  c.installed = (dir / "plain_file").string();  // a file is not a folder
  EXPECT_EQ(AssetFolder::Resolve(c), fs::path(c.sourceTree));
  c.sourceTree = (dir / "absent2").string();
  // With no usable candidate left the result is empty, not a guessed path.
  EXPECT_EQ(AssetFolder::Resolve(c), std::nullopt);
}

TEST_F(FilesTest, AssetReadsStayInsideTheFolder) {
  const std::string assets = MakeDir("assets");
  MakeDir("assets/levels");
  std::ofstream(dir / "assets/levels/world_0.json") << "[1]";
  // This file really exists next to the assets folder, so the refusals below can't be explained by
  // a missing file.
  std::ofstream(dir / "outside.json") << "secret";
  AssetFolder::SetCommandLineDir(assets);

  EXPECT_EQ(AssetFolder::Dir(), fs::path(assets));
  EXPECT_EQ(AssetFolder::ReadText("levels/world_0.json"), "[1]");
  EXPECT_TRUE(AssetFolder::Exists("levels/world_0.json"));

  // Capturing starts after the successful reads, so the count covers only the lookups below.
  LogCapture log;
  EXPECT_EQ(AssetFolder::ReadText("../outside.json"), std::nullopt);
  EXPECT_EQ(AssetFolder::ReadText((dir / "outside.json").string()), std::nullopt);
  EXPECT_FALSE(AssetFolder::Exists("../outside.json"));
  EXPECT_EQ(AssetFolder::ReadText("levels"), std::nullopt);  // a folder, not a file
  EXPECT_EQ(AssetFolder::ReadText("missing.json"), std::nullopt);
  // Five lookups fail but four lines are expected: one for each failed read leaves none for the
  // Exists probe.
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_TRUE(log.Contains("missing.json"));
}

TEST_F(FilesTest, DataFolderOrderAndCreation) {
  // The command line wins over the environment; the folder is created.
  const fs::path cli = dir / "cli" / "nested";
  const std::string env = MakeDir("env");
  setenv("ZIRKA_DATA_DIR", env.c_str(), 1);
  DataFolder::SetCommandLineDir(cli.string());
  EXPECT_EQ(DataFolder::Dir(), cli);
  EXPECT_TRUE(fs::is_directory(cli));

  // An empty string removes the override, which lets the environment variable set earlier take
  // effect.
  DataFolder::SetCommandLineDir("");
  EXPECT_EQ(DataFolder::Dir(), fs::path(env));

  // Neither: the user's data folder under XDG_DATA_HOME.
  unsetenv("ZIRKA_DATA_DIR");
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // The value is copied because a later setenv may invalidate the pointer from getenv. After that,
  // oldXdg only tells whether the variable was set.
  std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", MakeDir("xdg").c_str(), 1);
  DataFolder::SetCommandLineDir("");
  auto chosen = DataFolder::Dir();
  ASSERT_TRUE(chosen.has_value());
  // equivalent compares the directories themselves, not their spelling, and reports an error for a
  // missing path, so this also needs the folder to have been created.
  EXPECT_TRUE(fs::equivalent(*chosen, dir / "xdg" / "zirka"));
  if (oldXdg) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST_F(FilesTest, DataFolderWritesAtomicallyAndRejectsEscapes) {
  DataFolder::SetCommandLineDir(MakeDir("data"));
  // The test never makes the "editor" subfolder, so the write has to create it.
  ASSERT_TRUE(DataFolder::WriteText("editor/editor_0.json", "[]"));
  EXPECT_EQ(DataFolder::ReadText("editor/editor_0.json"), "[]");
  // A second write replaces the content: the result is "[1]", not "[][1]".
  ASSERT_TRUE(DataFolder::WriteText("editor/editor_0.json", "[1]"));
  EXPECT_EQ(DataFolder::ReadText("editor/editor_0.json"), "[1]");
  EXPECT_FALSE(fs::exists(dir / "data/editor/editor_0.json.tmp"));

  LogCapture log;
  EXPECT_FALSE(DataFolder::WriteText("../escape.json", "x"));
  EXPECT_FALSE(DataFolder::WriteText("/tmp/escape.json", "x"));
  EXPECT_FALSE(fs::exists(dir / "escape.json"));
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(FilesTest, FailedAtomicWriteLeavesTheOldFile) {
  const fs::path target = dir / "keep.txt";
  ASSERT_TRUE(WriteFileAtomic(target, "old"));
  // The rename fails: the write must fail and keep the old content.
  FileFaults::Arm(FileStep::Rename, 1);
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(target, "new", &error));
  // The fault is armed through a static call, so it is cleared before anything else can run into
  // it.
  FileFaults::Clear();
  EXPECT_NE(error.find("rename"), std::string::npos) << error;
  EXPECT_EQ(ReadWholeFile(target), "old");
  // Walking the whole directory catches a leftover under any name, not just one with a known
  // suffix.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename(), "keep.txt") << "no temp file is left behind";
}

}  // namespace
}  // namespace zk
