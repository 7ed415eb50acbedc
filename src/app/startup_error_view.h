// StartupErrorView: the screen shown when the game cannot start, naming the file and fault.
#pragma once

#include <string>

#include "platform/draw/canvas.h"

namespace zk {

class Label;

// A canvas over everything (the circle transition included) with a dark backdrop, a card with
// a warning sign, a title, the fault and what to do. Its texts are fixed English: the text
// table may be what failed.
class StartupErrorView : public Canvas {
 public:
  static constexpr int SortOrder = 1100;
  static constexpr size_t MaxMessageLength = 600;
  static constexpr const char* Title = "Zirka could not start";
  static constexpr const char* Advice = "Check the game's files, then start it again.";

  explicit StartupErrorView(std::string message, std::string name = "StartupErrorView");

  const std::string& Message() const { return _message; }
  Label* titleLabel = nullptr;
  Label* messageLabel = nullptr;

  // The message as shown: mark-up taken literally, cut to MaxMessageLength characters.
  static std::string DisplayText(const std::string& message);

  void Awake() override;

 private:
  std::string _message;
};

}  // namespace zk
