// The mascot's shipped remarks as the notification shows them: no tag left in the text, and
// every remark fits the panel's resting size on every window down to the smallest.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/viewport.h"
#include "platform/draw/text.h"
#include "platform/ui/text_reveal.h"
#include "services/notification_canvas.h"

namespace zk {
namespace {

std::vector<std::pair<std::string, std::string>> Remarks(const std::string& lang) {
  std::ifstream file(std::string(ZIRKA_SOURCE_ASSETS) + "/localizedText_" + lang + ".json");
  std::stringstream text;
  text << file.rdbuf();
  const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  std::vector<std::pair<std::string, std::string>> remarks;
  if (root.is_discarded() || !root.contains("items")) return remarks;
  for (const auto& item : root["items"]) {
    const std::string key = item.value("key", "");
    if (key.rfind("zirka_message_", 0) == 0) remarks.emplace_back(key, item.value("value", ""));
  }
  return remarks;
}

// Lines of `text` in the notification's text box as a window of this width draws it (the
// label rasterises at the window's font size and wraps at the box width in those pixels).
int LinesAtWindowWidth(const std::string& text, int windowWidth) {
  Viewport vp;
  vp.windowWidth = windowWidth;
  vp.windowHeight = windowWidth * 16 / 9;
  const int px = QuantizeFontPixels(NotificationCanvas::TextSize * vp.Scale());
  const int wrap = static_cast<int>(std::lround(
      NotificationCanvas::TextWidth * static_cast<float>(px) / NotificationCanvas::TextSize));
  const float lineSkip = MeasureTextPixels("A", px).y;
  return static_cast<int>(std::lround(MeasureTextPixels(text, px, false, wrap).y / lineSkip));
}

TEST(RemarkLayout, RemarksShowNoTagsAndFitTheRestingPanelOnEveryWindow) {
  // 180 pixels is the smallest window the game allows; 1440 a large desktop one.
  const int widths[] = {180, 240, 270, 360, 540, 720, 1080, 1440};
  const float lineHeight = MeasureText("A", NotificationCanvas::TextSize).y;
  const int maxLines = static_cast<int>(
      (NotificationCanvas::RestHeight - NotificationCanvas::TextPadding) / lineHeight);
  ASSERT_GE(maxLines, 3);
  int count = 0;
  for (const char* lang : {"en", "es"}) {
    for (const auto& [key, value] : Remarks(lang)) {
      ++count;
      const std::string shown = StripRichText(RevealScript::Parse(value).display);
      EXPECT_EQ(shown.find('<'), std::string::npos) << lang << ": " << key << ": " << shown;
      EXPECT_EQ(shown.find('>'), std::string::npos) << lang << ": " << key << ": " << shown;
      for (int w : widths) {
        EXPECT_LE(LinesAtWindowWidth(shown, w), maxLines)
            << lang << ": " << key << " at a " << w << "-pixel window: " << shown;
      }
    }
  }
  EXPECT_EQ(count, 120);
}

}  // namespace
}  // namespace zk
