// The check panel's words, colours and difficulty bar.
#include "editor/editor_check_panel.h"

#include <algorithm>
#include <cmath>

#include "editor/editor_widgets.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"

namespace zk {

namespace {

constexpr Color kGood = Color::FromHex(0x3DDC5A);
constexpr Color kWarn = Color::FromHex(0xFFB02A);
constexpr Color kBad = Color::FromHex(0xFF4D5E);
constexpr Color kQuiet{1, 1, 1, 0.55f};

// Half of the 1000-wide panel is 500, so left-aligned text starts at -460, 40 inside the edge.
constexpr float kLeft = -EditorCheckPanel::kSize.x * 0.5f + 40;
constexpr float kTrackWidth = 420;
constexpr float kTrackLeft = 40;  // from the panel's centre

}  // namespace

// Works on values alone and touches no node. The headline follows the solution count while the
// lines follow the painted solution's problems, so one solution may stand above a list of
// problems.
CheckTexts DescribeCheck(const PuzzleCheck& check, const EffortRange& shipped) {
  CheckTexts t;
  if (!check.hasPieces) {
    t.headline = "Paint a piece to begin";
    t.headlineColor = kQuiet;
    t.lines = {"Choose a slot below, then tap the cells its piece covers."};
    return t;
  }
  switch (check.count) {
    case SolutionCount::One:
      t.headline = "Exactly one solution";
      t.headlineColor = check.Legal() ? kGood : kWarn;
      break;
    case SolutionCount::Many:
      t.headline = "Two or more solutions";
      t.headlineColor = kWarn;
      break;
    case SolutionCount::None:
      t.headline = "No solution";
      t.headlineColor = kBad;
      break;
    case SolutionCount::Unknown:
      t.headline = "Too many tries to count";
      t.headlineColor = kWarn;
      break;
  }
  if (check.problems.empty()) {
    t.lines = {"Painted solution is legal: every cell is covered as it needs.", check.tally};
  } else {
    t.linesAreProblems = true;
    const size_t n = check.problems.size();
    // When the problems do not fit, the last row is kept for the count. With three rows, 3
    // problems are all listed, while 5 give two lines and "... and 3 more".
    const size_t shown =
        n > EditorCheckPanel::kProblemLines ? EditorCheckPanel::kProblemLines - 1 : n;
    for (size_t i = 0; i < shown; ++i) {
      std::string line = check.problems[i];
      // The line is a copy, so the stored problem keeps its own first letter. The unsigned char
      // cast is needed because std::toupper is undefined for negative char values.
      line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
      t.lines.push_back(line);
    }
    if (shown < n) t.lines.push_back("... and " + std::to_string(n - shown) + " more");
  }
  // Returns before the range is filled; Show hides the track, band, marker and range for this
  // count.
  if (check.count == SolutionCount::None) {
    t.effort = "Difficulty: no solution to measure";
    return t;
  }
  t.effort =
      "Difficulty " + std::string(check.effortCapped ? "over " : "") + std::to_string(check.effort);
  // Without a known shipped range t.range stays empty. A figure equal to either end counts as
  // inside: with 3 to 2950, an effort of 2950 reads "shipped 3 to 2950".
  if (shipped.known) {
    if (check.effort > shipped.high) {
      t.range = "harder than every shipped level";
    } else if (check.effort < shipped.low) {
      t.range = "easier than every shipped level";
    } else {
      t.range = "shipped " + std::to_string(shipped.low) + " to " + std::to_string(shipped.high);
    }
  }
  return t;
}

EditorCheckPanel::EditorCheckPanel(std::string name, const EditorStyle& style)
    : Node(std::move(name)) {
  // Nodes are built once here; Show and SetStatus later change only their text, colour, size,
  // place and active state. Positions are offsets from the panel's centre.
  background =
      AddChild<Shape>("Background", ShapeDesc::RoundedRect(kSize, 40), style.dark.WithAlpha(0.92f));
  ShapeDesc frame = ShapeDesc::RoundedRect(kSize, 40);
  frame.stroke = true;
  frame.thickness = 6;
  AddChild<Shape>("Frame", frame, style.soft);

  const float top = kSize.y * 0.5f;
  statusDot = AddChild<Shape>("Dot", ShapeDesc::Circle(26), kQuiet);
  statusDot->localPosition = {kLeft + 13, top - 50, 0};
  headline = AddChild<Label>("Headline", "", 46);
  headline->bold = true;
  headline->align = TextAlign::Left;
  headline->localPosition = {kLeft + 44, top - 50, 0};

  for (int i = 0; i < kProblemLines; ++i) {
    auto* l = AddChild<Label>("Line" + std::to_string(i), "", 29);
    l->align = TextAlign::Left;
    l->localPosition = {kLeft, top - 108 - i * 38.f, 0};
    lines[static_cast<size_t>(i)] = l;
  }

  effortLabel = AddChild<Label>("Effort", "", 32);
  effortLabel->bold = true;
  effortLabel->align = TextAlign::Left;
  effortLabel->localPosition = {kLeft, -top + 62, 0};
  effortTrack = AddChild<Shape>("Track", ShapeDesc::RoundedRect({kTrackWidth, 14}, 7),
                                Color::White().WithAlpha(0.12f));
  effortTrack->localPosition = {kTrackLeft + kTrackWidth * 0.5f, -top + 62, 0};
  shippedBand = AddChild<Shape>("Shipped", ShapeDesc::RoundedRect({100, 14}, 7),
                                style.accent.WithAlpha(0.45f));
  shippedBand->localPosition = effortTrack->localPosition;
  effortMarker = AddChild<Shape>("Marker", ShapeDesc::RoundedRect({12, 40}, 6), Color::White());
  effortMarker->localPosition = effortTrack->localPosition;
  rangeLabel = AddChild<Label>("Range", "", 24);
  rangeLabel->color = kQuiet;
  rangeLabel->localPosition = {kTrackLeft + kTrackWidth * 0.5f, -top + 28, 0};

  otherButton = AddChild<EditorButton>("OtherSolution", Vec2(290, 72), style);
  otherButton->localPosition = {kSize.x * 0.5f - 190, top - 58, 0};
  otherButton->SetCaption("Show another", 28);
  otherButton->SetKey("A");
  otherButton->SetActive(false);
  // The panel does not flip the caption itself: the listener decides, and the next Show call
  // passes the new state in.
  otherButton->OnClick.Subscribe([this] { OnShowOther.Raise(); });

  statusLabel = AddChild<Label>("Status", "", 24);
  statusLabel->align = TextAlign::Left;
  statusLabel->localPosition = {kLeft, -top + 28, 0};
}

const std::string& EditorCheckPanel::HeadlineText() const {
  return headline->text;
}

void EditorCheckPanel::Show(const PuzzleCheck& check, const EffortRange& shipped,
                            bool showingOther) {
  CheckTexts t = DescribeCheck(check, shipped);
  headline->text = t.headline;
  headline->color = t.headlineColor;
  statusDot->color = t.headlineColor;
  // Every row is written, so text left from a longer earlier list is blanked.
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i]->text = i < t.lines.size() ? t.lines[i] : "";
    lines[i]->color = t.linesAreProblems ? Color::FromHex(0xFF8A95) : kQuiet;
  }
  // The effort label does not depend on this flag alone: with no solution it stays on to say there
  // is nothing to measure.
  const bool active = check.hasPieces && check.count != SolutionCount::None;
  effortLabel->SetActive(check.hasPieces);
  effortTrack->SetActive(active);
  shippedBand->SetActive(active && shipped.known);
  effortMarker->SetActive(active);
  rangeLabel->SetActive(active);
  effortLabel->text = t.effort;
  rangeLabel->text = t.range;
  if (active) PlaceEffort(check.effort, shipped);
  otherButton->SetActive(check.other.has_value());
  otherButton->SetCaption(showingOther ? "Hide other" : "Show another", 28);
}

// The track runs on a log scale from 1 to a little past the larger of the shipped maximum and
// this puzzle's figure.
void EditorCheckPanel::PlaceEffort(uint64_t effort, const EffortRange& shipped) {
  // The floor of 2 makes top at least 3, so its logarithm is never zero when at() divides by it.
  // The factor 1.5 keeps the largest figure short of the track's right end.
  const double top =
      std::max<double>({2.0, static_cast<double>(effort), shipped.known ? shipped.high : 2.0}) *
      1.5;
  // Values below 1 count as 1 and land on the left end at 40. For effort 340 and a shipped high of
  // 2950, top is 4425, the fraction about 0.69 and x about 332.
  auto at = [&](double v) {
    double f = std::log(std::max(1.0, v)) / std::log(top);
    return kTrackLeft + static_cast<float>(std::clamp(f, 0.0, 1.0)) * kTrackWidth;
  };
  const float y = effortTrack->localPosition.y;
  if (shipped.known) {
    float a = at(static_cast<double>(shipped.low)), b = at(static_cast<double>(shipped.high));
    // The band is never narrower than its height of 14, so a range whose ends nearly meet can
    // still be seen.
    shippedBand->SetSize({std::max(14.f, b - a), 14});
    shippedBand->localPosition = {(a + b) * 0.5f, y, 0};
  }
  effortMarker->localPosition = {at(static_cast<double>(effort)), y, 0};
}

// Show leaves this line as it is, so a message lasts until the next SetStatus call.
void EditorCheckPanel::SetStatus(const std::string& text, Color color) {
  statusLabel->text = text;
  statusLabel->color = color;
}

}  // namespace zk
