// Daily challenges on the play screen: the running time and its record, the solved board
// opened again with its bar, and the share picture (written, shown, or reported as failed).
#include <gtest/gtest.h>

#include <filesystem>

#include "characters/sword_fx.h"
#include "daily/daily_manager.h"
#include "gameplay_fixture.h"
#include "level/level_solver.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/raster.h"
#include "platform/draw/text.h"
#include "platform/scene/animator.h"
#include "platform/services/share_sheet.h"
#include "play/challenge_complete_panel.h"
#include "play/hint_button.h"
#include "play/share_controller.h"
#include "services/alert_canvas.h"
#include "text/text_format.h"

namespace zk {
namespace {

using testing::GameplayRun;

constexpr const char* kWednesday = "2024-05-15T10:00";
// Wednesday's index with Monday as 0. It serves as the level number in the daily world, the day of
// the stored score and the index of the background colour.
constexpr int kDay = 2;

// A share sheet that only remembers, so a test can look at what was shared.
class RecordingSheet : public ShareSheet {
 public:
  // Remembers the request before answering, so a refused share is counted too.
  bool Share(const ShareRequest& request) override {
    Remember(request);
    return answer;
  }
  bool answer = true;
};

// Puts a sheet in place of the shared one for one scope and resets it on the way out, also when a
// failed ASSERT returns early. It does not own the sheet: declare the sheet first, so that it is
// destroyed last.
struct SheetOverride {
  explicit SheetOverride(ShareSheet* s) { ShareSheet::SetShared(s); }
  ~SheetOverride() { ShareSheet::SetShared(nullptr); }
};

// Looks among the siblings of the game controller and skips alerts already marked destroyed, which
// can still be in the child list. The pointers are borrowed, so ask again after stepping.
std::vector<AlertCanvas*> Alerts() {
  std::vector<AlertCanvas*> out;
  for (const auto& child : GameController::Controller->Parent()->Children()) {
    if (auto* a = dynamic_cast<AlertCanvas*>(child.get()); a && !a->IsDestroyed()) out.push_back(a);
  }
  return out;
}

// Solves the challenge 2.5 s after its timer started; the runs share `data`.
void SolveChallenge(const std::filesystem::path& data) {
  GameplayRun run(kDailyWorldIndex, kDay, kWednesday, 540, 960, data);
  // The controller can be null in the first frames, so both it and its timer are waited for, at
  // most 600 steps.
  int frames = 0;
  while (!(run.C() && run.C()->IsTimerRunning()) && frames++ < 600) run.Step(1);
  ASSERT_TRUE(run.C() && run.C()->IsTimerRunning());
  GameplayController& c = *run.C();
  // Frames are counted from here, because the waiting and placing below also use up challenge
  // time.
  const uint64_t timerStart = run.Frame();
  EXPECT_TRUE(c.isChallenge);
  EXPECT_FALSE(c.hintButton->ActiveSelf()) << "no hints on a challenge";
  // Challenge levels carry no hints: the solver finds the pieces' places.
  SolveResult solved = LevelSolver(c.level).Solve(1);
  ASSERT_EQ(solved.solutions, 1);
  const auto& drops = solved.found[0].placements;
  ASSERT_TRUE(run.WaitPlaying());
  // All pieces but the last: placing that one would solve the board before the chosen moment.
  // Writing i + 1 < size also keeps an empty list from wrapping around.
  for (size_t i = 0; i + 1 < drops.size(); ++i) run.PlaceDirect(drops[i].piece, drops[i].origin);
  ASSERT_TRUE(c.IsPlaying());
  // The last piece is dragged in so that it lands 2.5 s after the timer started.
  run.Step(std::max(0, 150 - 8 - static_cast<int>(run.Frame() - timerStart)));
  EXPECT_EQ(c.titleLabel->text, "0:02");
  const PiecePlacement last = drops.back();
  run.Drag(run.SlotScreen(last.piece), run.FingerFor(last.piece, last.origin));
  ASSERT_FALSE(c.IsPlaying());
  EXPECT_FALSE(c.IsTimerRunning());
  const std::string key =
      DailyManager::GetWeekKey(DailyManager::ToCivil(*DateTime::Parse(kWednesday)));
  ScoreData stored = run.Player().GetDailyScore(key, kDay);
  // The running label drops the fraction, but the record rounds up: 2.5 s is stored as 3, and the
  // title then changes to 0:03.
  EXPECT_EQ(stored, ScoreData(3, true)) << "whole seconds started";
  run.Seconds(1.5f);  // the strike
  EXPECT_EQ(c.titleLabel->text, "0:03");
  EXPECT_TRUE(c.isCompletePanelVisible);
  EXPECT_EQ(GameplayController::Current, &c) << "a solved challenge stays on its board";
}

TEST(GameplayChallenge, TimerRecordsTheTimeAndASolvedDayOpensOnItsSolvedBoard) {
  testing::TempDir data;
  SolveChallenge(data.path);
  // An ASSERT that fails inside the helper returns only from the helper, so the test has to stop
  // itself here.
  if (HasFatalFailure()) return;

  // The same data folder as the first run, so this one finds the stored score and opens the day as
  // solved. The wait below is only for the controller, since a solved board starts no timer and
  // takes no touches.
  GameplayRun again(kDailyWorldIndex, kDay, kWednesday, 540, 960, data.path);
  int frames = 0;
  while (!again.C() && frames++ < 600) again.Step(1);
  again.Seconds(1.5f);
  GameplayController& c = *again.C();
  EXPECT_EQ(c.titleLabel->text, "0:03");
  EXPECT_TRUE(c.isCompletePanelVisible);
  EXPECT_EQ(c.completePanel->animator->CurrentStateName(), ChallengeCompletePanel::StaticState);
  EXPECT_EQ(c.completePanel->timeLabel->text, Localize("time_share") + ": 0:03");
  EXPECT_EQ(c.completePanel->subtitleLabel->text, c.ChallengeTitle());
  EXPECT_TRUE(again.Grid().Characters().empty()) << "no figures on the solved board";
  EXPECT_FALSE(again.Input().IsTouchEnabled());
  EXPECT_FALSE(c.IsTimerRunning());
  EXPECT_EQ(c.swordFX->animator->CurrentStateName(), "SwordFX_Static");
  // Pictures are kept for viewing only when this variable is set; the checks do not depend on it.
  const char* dir = std::getenv("ZIRKA_SHOTS_DIR");
  if (dir) again.Screenshot(std::string(dir) + "/challenge_solved.png");

  // The share button: the picture file, the text with the day count, title and time.
  RecordingSheet sheet;
  // In place before the tap, so the request goes to the recording sheet and no system panel opens.
  SheetOverride use(&sheet);
  again.TapCanvas(*c.completePanel->shareButton);
  again.Step(3);
  ASSERT_EQ(sheet.ShareCount(), 1);
  const std::filesystem::path picture = again.dataPath / ShareController::ScreenshotName;
  EXPECT_EQ(sheet.LastRequest().imagePath, picture.string());
  const std::string dayCount =
      DailyManager::Manager->GetDayCount(DailyManager::ToCivil(*DateTime::Parse(kWednesday)), kDay);
  // Built from the same localized strings as the game's own text, so the check holds in whatever
  // language is loaded.
  EXPECT_EQ(sheet.LastRequest().text, Format(Localize("text_share"), dayCount, c.ChallengeTitle(),
                                             "0:03", GameController::GameURL));
  EXPECT_EQ(sheet.LastRequest().subject, "");
  if (dir)
    std::filesystem::copy_file(picture, std::string(dir) + "/share.png",
                               std::filesystem::copy_options::overwrite_existing);

  // The picture: the day's colour behind, the board and the pieces in front of it.
  Image rgb = Image::Load(picture.string());
  ASSERT_TRUE(rgb);
  const Color day = GameController::Controller->demonColors[kDay];
  // Packed as 0xRRGGBB, the form ReadPixel is compared in.
  const uint32_t dayRgb = (ToByte(day.r) << 16) | (ToByte(day.g) << 8) | ToByte(day.b);
  // Four pixels from the left edge, at half height, where only the background is expected.
  EXPECT_EQ(ReadPixel(rgb, 4, rgb.Height() / 2), dayRgb) << "background in the day's colour";
  int other = 0;
  // Samples the middle column every 8 rows from a third to nine tenths of the height. In a picture
  // 960 high that is rows 320 to 856, 68 samples, of which more than 20 must differ from the
  // background.
  for (int y = rgb.Height() / 3; y < rgb.Height() * 9 / 10; y += 8) {
    other += ReadPixel(rgb, rgb.Width() / 2, y) != dayRgb ? 1 : 0;
  }
  EXPECT_GT(other, 20) << "board and pieces drawn over the middle";
  EXPECT_TRUE(Alerts().empty());

  // Sharing again writes the file again.
  std::filesystem::remove(picture);
  // With the first picture deleted, the file found below can only come from the second share.
  again.Seconds(0.2f);
  c.SelectShare();
  again.Step(3);
  EXPECT_EQ(sheet.ShareCount(), 2);
  EXPECT_TRUE(std::filesystem::exists(picture));
}

TEST(GameplayChallenge, AShareThatCannotWriteOrOpenShowsTheDefaultError) {
  GameplayRun run(kDailyWorldIndex, kDay, kWednesday);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  RecordingSheet sheet;
  SheetOverride use(&sheet);

  // A folder stands where the picture goes: the write fails.
  const std::filesystem::path picture = run.dataPath / ShareController::ScreenshotName;
  // The folder inside makes the picture's path a directory that is not empty, so it can be neither
  // opened for writing nor removed like a plain file.
  std::filesystem::create_directories(picture / "blocked");
  LogCapture log;
  c.SelectShare();
  run.Step(3);
  EXPECT_EQ(sheet.ShareCount(), 0) << "nothing reaches the share sheet";
  // Asserted, because the next lines index the first alert.
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0]->messageLabel->text, Localize("error_title"));
  EXPECT_TRUE(log.Contains("Share failed"));
  Alerts()[0]->Hide();
  // Gives the hidden alert time to go, so that the single alert counted after the second failure
  // is a new one.
  run.Seconds(1);

  // The sheet refuses the picture: the same alert.
  std::filesystem::remove_all(picture);
  sheet.answer = false;
  c.SelectShare();
  run.Step(3);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0]->messageLabel->text, Localize("error_title"));
  EXPECT_FALSE(c.shareController->LastShareSucceeded());
}

TEST(GameplayChallenge, TheSystemSheetShowsThePictureAndRefusesAMissingOne) {
  GameplayRun run(kDailyWorldIndex, kDay, kWednesday);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  c.SelectShare();
  run.Step(3);
  // No override here, so the shared sheet must be the system one; the reference cast throws if it
  // is anything else.
  auto& sheet = dynamic_cast<SystemShareSheet&>(ShareSheet::Shared());
  ASSERT_NE(sheet.Panel(), nullptr);
  EXPECT_EQ(sheet.LastRequest().imagePath,
            (run.dataPath / ShareController::ScreenshotName).string());
  const char* dir = std::getenv("ZIRKA_SHOTS_DIR");
  if (dir) run.Screenshot(std::string(dir) + "/share_sheet.png");
  sheet.Close();
  run.Step(1);
  EXPECT_EQ(sheet.Panel(), nullptr);
  LogCapture log;
  // Called directly with a path where no file was written: the sheet has to return false and leave
  // its panel closed.
  EXPECT_FALSE(sheet.Share({(run.dataPath / "missing.png").string(), "text", ""}));
  EXPECT_EQ(sheet.Panel(), nullptr);
}

}  // namespace
}  // namespace zk
