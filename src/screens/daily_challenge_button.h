// DailyChallengeButton: one day of the daily challenge week: the day's demon, title and date,
// and for a solved day its time; a future day shows only its weekday.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Button;
class Label;
class Shape;
class Sprite;

// A canvas node, kSize reference pixels, centred on its origin.
class DailyChallengeButton : public Node {
 public:
  static constexpr Vec2 kSize{900, 152};

  explicit DailyChallengeButton(int index, std::string name = "DailyChallengeButton");

  // Raised by a tap with the day index.
  Event<int> OnClick;

  Button* button = nullptr;
  Shape* bkgImage = nullptr;
  Shape* borderImage = nullptr;
  Sprite* accessoryImage = nullptr;  // the play mark of a day still to beat
  Sprite* lockImage = nullptr;
  Label* titleLabel = nullptr;
  Label* subtitleLabel = nullptr;
  Label* progressLabel = nullptr;  // the time of a solved day
  Label* dayLabel = nullptr;       // the weekday, shown alone on a future day
  Node* mainContent = nullptr;     // head, title, date
  Node* lockContent = nullptr;     // the padlock of a day whose world is not open yet
  Node* doneContent = nullptr;     // check mark and time
  Node* accessoryContent = nullptr;

  // Background = bkgColor; border and title = mainColor; subtitle, progress, lock and
  // accessory = textColor.
  void Setup(int index, Color bkgColor, Color mainColor, Color textColor);
  // Texts; a finished result above 0 seconds shows its time and the done mark, anything else
  // the accessory.
  void Fill(const std::string& title, const std::string& subtitle, const std::string& dayName,
            float score, bool isFinish);
  // A padlock badge on the head (a challenge its world has not opened yet).
  void ShowLock(bool locked);
  // A future day: disabled, only the weekday shows.
  void Empty();
  bool IsEmpty() const { return _empty; }
  bool ShowsTime() const;
  void SelectButton();
  int Index() const { return _index; }

 private:
  int _index;
  bool _empty = false;
  bool _done = false;
  Sprite* _head = nullptr;
};

}  // namespace zk
