// Screenshots: the headless backend's PNG of the last frame, and the game binary's
// --headless --frames N --screenshot run.
#include "platform/draw/raster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/scene/scene_tree.h"

// Checks screenshots at three levels: the headless backend inside a Host, a scene rendered
// straight into an image, and the built game run as a separate process. Pictures are encoded as
// PNG, decoded again and compared by pixel, so both drawing and encoding are covered. A backend
// can save only after a frame has been presented. Files go to a temporary folder that is deleted
// with its guard object.
extern char** environ;

namespace zk {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp replaces the X characters in place, so it needs a writable string and not the path's
    // own constant text.
    std::string tmpl = (fs::temp_directory_path() / "zirka_raster_XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

bool HasPngSignature(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A missing file or one shorter than 8 bytes puts the stream in a failed state, so the result is
  // false before the bytes are compared.
  return in && std::string(sig, 8) == "\x89PNG\r\n\x1a\n";
}

TEST(Screenshot, HeadlessHostWritesTheLastFrameAsPng) {
  TempDir dir;
  auto backendPtr = std::make_unique<HeadlessBackend>(540, 960);
  // Taken before the move, since the host owns the backend afterwards; the pointer is valid only
  // while the host lives.
  HeadlessBackend* backend = backendPtr.get();
  Host host(std::move(backendPtr));
  {
    LogCapture log;
    EXPECT_FALSE(backend->SaveScreenshot((dir.path / "early.png").string()));
    EXPECT_TRUE(log.Contains("no frame was drawn"));
  }
  host.Tree().Root().AddChild<Camera>();
  auto* canvas = host.Tree().Root().AddChild<Canvas>();
  auto* box = canvas->AddChild<Shape>("box", ShapeDesc::RoundedRect({200, 200}, 40),
                                      Color::FromHex(0xF0C020));
  canvas->AddChild<Label>("title", "Zirka", 90)->localPosition = {0, 400, 0};
  host.StepFrames(10);
  box->localPosition.x = 300;  // moved after the last frame: the picture shows the old place
  EXPECT_EQ(backend->PresentedFrames(), 10u);
  fs::path out = dir.path / "shot.png";
  ASSERT_TRUE(backend->SaveScreenshot(out.string()));
  ASSERT_TRUE(HasPngSignature(out));
  Image rgb = Image::Load(out.string());
  ASSERT_TRUE(rgb);
  EXPECT_EQ(rgb.Width(), 540);
  EXPECT_EQ(rgb.Height(), 960);
  // The centre of the 540 x 960 picture, where the box was when the tenth frame was drawn.
  EXPECT_EQ(ReadPixel(rgb, 270, 480), 0xF0C020u);
  EXPECT_EQ(ReadPixel(rgb, 10, 10), 0x001229u);
  // The file holds exactly what the software rasteriser gives for that frame.
  Image direct = backend->RenderLastFrame();
  ASSERT_TRUE(direct);
  // Samples every third column of every seventh row, and stops at the first difference.
  bool same = true;
  for (int y = 0; y < 960 && same; y += 7)
    for (int x = 0; x < 540 && same; x += 3) same = ReadPixel(rgb, x, y) == ReadPixel(direct, x, y);
  EXPECT_TRUE(same);

  LogCapture log;
  // The folder "missing" was never made and saving does not create it, so the call must fail and
  // log.
  EXPECT_FALSE(backend->SaveScreenshot((dir.path / "missing" / "x.png").string()));
  EXPECT_TRUE(log.Contains("not written"));
}

TEST(Screenshot, CameraRenderedIntoAPictureEncodesAsPng) {
  SceneTree tree;
  TextureStore store;
  auto* cam = tree.Root().AddChild<Camera>();
  cam->backgroundColor = Color::FromHex(0x204060);
  tree.Root().AddChild<Shape>("dot", ShapeDesc::Circle(1), Color::FromHex(0xFFFFFF));
  Image s = RenderSceneToSurface(tree.Root(), cam, {300, 400}, store);
  ASSERT_TRUE(s);
  std::string png = EncodePng(s);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The stream reads straight from png's memory, so the string must live through this call; the
  // final 1 makes SDL_image close the stream.
  SDL_Surface* back = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  ASSERT_TRUE(back);
  Image rgb(SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGB888, 0));
  EXPECT_EQ(rgb.Width(), 300);
  // At 9:16 a height of 400 gives a view 225 wide, from x 37.5 to 262.5. So x 150 is inside it and
  // x 5 is in a bar.
  EXPECT_EQ(ReadPixel(rgb, 150, 200), 0xFFFFFFu);
  EXPECT_EQ(ReadPixel(rgb, 150, 5), 0x204060u);
  EXPECT_EQ(ReadPixel(rgb, 5, 5), 0x000000u);  // 300x400 is wider than 9:16: bars beside
  SDL_FreeSurface(back);
  EXPECT_TRUE(EncodePng(Image()).empty());
}

TEST(Screenshot, HeadlessBackendPassesQueuedInputAndResizes) {
  HeadlessBackend b(540, 960);
  InputEvent down;
  down.type = InputEventType::PointerDown;
  down.pointer = {10, 20};
  b.QueueEvent(down);
  // Resizing adds its own event behind the queued press, with the new size carried in the pointer
  // field.
  b.Resize(720, 1280);
  std::vector<InputEvent> events;
  b.PollEvents(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputEventType::PointerDown);
  EXPECT_EQ(events[1].type, InputEventType::Resized);
  EXPECT_EQ(events[1].pointer, Vec2(720, 1280));
  EXPECT_EQ(b.GetViewport().windowWidth, 720);
  events.clear();
  // The first poll emptied the queue, so an event is delivered once.
  b.PollEvents(events);
  EXPECT_TRUE(events.empty());
  EXPECT_FLOAT_EQ(b.NextFrameDelta(), 1.f / 60.f);
}

// The game binary of the same build (build/<dir>/zirka), or ZIRKA_BINARY.
std::string GameBinary() {
  // The override is returned without checking that the file exists. An empty result means no
  // binary was found, and the test is then skipped.
  if (const char* env = std::getenv("ZIRKA_BINARY")) return env;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  // The game binary sits at the top of the build folder, two levels above this test.
  fs::path candidate = self.parent_path().parent_path().parent_path() / "zirka";
  return fs::exists(candidate) ? candidate.string() : "";
}

// Returns the exit code, or -1 if the process could not be spawned or did not exit normally. The
// arguments are taken by value because argv needs writable pointers, which must stay valid until
// the spawn.
int RunGame(const std::string& binary, std::vector<std::string> args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Sends the child's standard output and error to /dev/null to keep them out of the test's own
  // output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  // Waiting here means a screenshot is complete before the caller looks for it.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Screenshot, GameBinaryHeadlessRunWritesPngAndRejectsBadFlags) {
  std::string binary = GameBinary();
  if (binary.empty()) GTEST_SKIP() << "game binary not built";
  TempDir dir;
  fs::path out = dir.path / "a.png";
  // The data folder is placed inside the temporary one, so the run leaves its files there.
  EXPECT_EQ(RunGame(binary, {"--headless", "--frames", "10", "--screenshot", out.string(),
                             "--data-dir", (dir.path / "data").string()}),
            0);
  EXPECT_TRUE(HasPngSignature(out));
  // An unknown flag and a frame count that is not a number both end with code 2, distinct from the
  // -1 of a failed run.
  EXPECT_EQ(RunGame(binary, {"--headless", "--no-such-flag"}), 2);
  EXPECT_EQ(RunGame(binary, {"--headless", "--frames", "ten"}), 2);
}

}  // namespace
}  // namespace zk
