// EditorCheckPanel: the live verdict under the editor's board: whether the painted solution
// is legal (with its problems in words), how many solutions the tray's pieces give, and the
// difficulty beside the shipped levels' range.
#pragma once

#include <array>
#include <string>

#include "level/editor_puzzle.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class EditorButton;
class Label;
class Shape;
struct EditorStyle;

// The words the panel shows for a check (also what tests read).
struct CheckTexts {
  std::string headline;  // "Exactly one solution", "Two or more solutions", ...
  Color headlineColor = Color::White();
  std::vector<std::string> lines;  // the painted solution's verdict or its problems
  bool linesAreProblems = false;
  std::string effort;  // "Difficulty 340"
  std::string range;   // "shipped levels 3 to 2950" / "harder than every shipped level"
};
CheckTexts DescribeCheck(const PuzzleCheck& check, const EffortRange& shipped);

class EditorCheckPanel : public Node {
 public:
  static constexpr Vec2 kSize{1000, 318};
  static constexpr int kProblemLines = 3;

  EditorCheckPanel(std::string name, const EditorStyle& style);

  // Raised by the "another solution" button.
  Event<> OnShowOther;

  Shape* background = nullptr;
  Shape* statusDot = nullptr;
  Label* headline = nullptr;
  std::array<Label*, kProblemLines> lines{};
  Label* effortLabel = nullptr;
  Label* rangeLabel = nullptr;
  Shape* effortTrack = nullptr;
  Shape* shippedBand = nullptr;
  Shape* effortMarker = nullptr;
  EditorButton* otherButton = nullptr;
  Label* statusLabel = nullptr;

  // Shows a check; `showingOther` names the button "Hide" while a second solution is shown.
  void Show(const PuzzleCheck& check, const EffortRange& shipped, bool showingOther);
  // The line under the verdict (saved, not saved, try-it refused).
  void SetStatus(const std::string& text, Color color);
  const std::string& HeadlineText() const;

 private:
  void PlaceEffort(uint64_t effort, const EffortRange& shipped);
};

}  // namespace zk
