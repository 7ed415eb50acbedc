// NumberPicker: a whole number between a minimum and a maximum, with a less and a more button.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class EditorButton;
class Label;
struct EditorStyle;

class NumberPicker : public Node {
 public:
  NumberPicker(std::string name, const std::string& caption, const EditorStyle& style);

  // Raised with the new value after a press of less or more changed it.
  Event<int> OnChangeValue;

  Label* valueLabel = nullptr;
  Label* captionLabel = nullptr;
  EditorButton* lessButton = nullptr;
  EditorButton* moreButton = nullptr;
  int minValue = 1;
  int maxValue = 8;
  std::string valueFormat = "{0}";

  // Sets and shows a value (clamped to the range) without raising OnChangeValue.
  void Setup(int value);
  // One down / up and OnChangeValue; nothing at the end of the range.
  void OnClickLess();
  void OnClickMore();
  int GetValue() const { return _value; }

 private:
  void ShowValue();
  int _value = 1;
  Color _faceColor;
};

}  // namespace zk
