// The start-up failure screen's layout.
#include "app/startup_error_view.h"

#include <algorithm>
#include <string_view>

#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"

namespace zk {
namespace {

// Lays out the failure screen: on waking, the canvas turns the stored message into display text,
// measures title, message and advice, sizes a card from those heights and stacks icon and texts
// down it. Positions count from the card's centre with y upwards. Sizes and the text width below
// feed both the measuring and the labels, so the two must stay in step or the texts no longer fit
// the card.
constexpr Color kBackdropTop = Color::FromHex(0x0B1A2E);
constexpr Color kBackdropBottom = Color::FromHex(0x000B18);
constexpr Color kCard = Color::FromHex(0x1C2A3F);
constexpr Color kCardEdge = Color::FromHex(0x33445E);
constexpr Color kAccent = Color::FromHex(0xFF5A4E);
constexpr Color kTitle = Color::FromHex(0xFFFFFF);
constexpr Color kBody = Color::FromHex(0xC9D3E0);
constexpr Color kDim = Color::FromHex(0x8393A8);

// The side margins follow from the two widths: (920 - 780) / 2 = 70, the same as kPadding above
// and below.
constexpr float kCardWidth = 920;
constexpr float kTextWidth = 780;
constexpr float kTitleSize = 62;
constexpr float kBodySize = 40;
constexpr float kAdviceSize = 34;
constexpr float kIconDiameter = 150;
constexpr float kGap = 48;
constexpr float kPadding = 70;

// What follows a "<" would make the label read a tag.
bool OpensTag(std::string_view rest) {
  // The tags are listed without their "<", since the caller passes what comes after it. The match
  // is case-sensitive, and a "<" at the very end leaves an empty rest that matches nothing.
  for (std::string_view tag : {"b>", "/b>", "color=", "/color>"}) {
    if (rest.substr(0, tag.size()) == tag) return true;
  }
  return false;
}

}  // namespace

// Keeps the message as given; cleaning and layout wait for Awake, so both label pointers are null
// until then.
StartupErrorView::StartupErrorView(std::string message, std::string name)
    : Canvas(std::move(name), SortOrder), _message(std::move(message)) {}

std::string StartupErrorView::DisplayText(const std::string& message) {
  std::string out;
  // Only a first guess in bytes: the limit counts characters, so multi-byte text may grow past it.
  out.reserve(std::min(message.size(), MaxMessageLength) + 8);
  size_t shown = 0;
  for (size_t i = 0; i < message.size(); ++i) {
    // Unsigned, because where char is signed a UTF-8 byte of 0x80 or more would be negative and
    // the control character test below would blank it.
    unsigned char ch = static_cast<unsigned char>(message[i]);
    // Count characters, not UTF-8 continuation bytes.
    if ((ch & 0xC0) != 0x80 && ++shown > MaxMessageLength) {
      // Reached at the first byte of character 601, so the 600 before it are whole and the dots
      // come on top of the limit.
      out += "...";
      break;
    }
    if (ch == '<' && OpensTag(std::string_view(message).substr(i + 1))) {
      // The fault text comes from files: its mark-up is shown, never applied.
      out += "< ";
      // The added space breaks the tag: "<b>x" is shown as "< b>x", while the "<" in "a<5" passes
      // unchanged.
      continue;
    }
    // Tabs and carriage returns become spaces; line feeds stay as line breaks.
    if (ch < 0x20 && ch != '\n') ch = ' ';
    out += static_cast<char>(ch);
  }
  return out;
}

void StartupErrorView::Awake() {
  const Viewport vp = Host::CurrentViewport();
  const float canvasH = vp.CanvasHeight();

  ShapeDesc backdrop = ShapeDesc::RoundedRect({vp.CanvasWidth() + 4, canvasH + 4}, 0);
  backdrop.gradient = true;
  backdrop.colorBottom = kBackdropBottom;
  AddChild<Shape>("Backdrop", backdrop, kBackdropTop);

  // Measuring and label share this cleaned text; measuring the raw message could give the card a
  // wrong height.
  const std::string body = DisplayText(_message);
  const float titleH = MeasureText(Title, kTitleSize, true, kTextWidth).y;
  const float bodyH = MeasureText(body, kBodySize, false, kTextWidth).y;
  const float adviceH = MeasureText(Advice, kAdviceSize, false, kTextWidth).y;
  // The fixed part is 140 + 150 + 3 * 48 = 434; the three text heights come on top.
  const float cardH = kPadding * 2 + kIconDiameter + kGap + titleH + kGap + bodyH + kGap + adviceH;

  Node* card = AddChild<Node>("Card");
  // Six pixels larger in all, so a rim of 3 shows around the fill; the radius 51 = 48 + 3 keeps
  // the corners concentric.
  ShapeDesc edge = ShapeDesc::RoundedRect({kCardWidth + 6, cardH + 6}, 51);
  card->AddChild<Shape>("CardEdge", edge, kCardEdge);
  card->AddChild<Shape>("CardFill", ShapeDesc::RoundedRect({kCardWidth, cardH}, 48), kCard);

  // From here y is the centre of the current row. A card 800 high puts the icon at 400 - 70 - 75 =
  // 255.
  float y = cardH * 0.5f - kPadding - kIconDiameter * 0.5f;
  Node* icon = card->AddChild<Node>("Icon");
  icon->localPosition = {0, y, 0};
  icon->AddChild<Shape>("Glow", ShapeDesc::Circle(kIconDiameter + 40), kAccent.WithAlpha(0.15f));
  icon->AddChild<Shape>("Disc", ShapeDesc::Circle(kIconDiameter), kAccent);
  // The bar spans -17 to 45 and the dot -48 to -28, which leaves a gap of 11 and centres the sign
  // on the disc to within 2 pixels.
  auto* bar = icon->AddChild<Shape>("Bar", ShapeDesc::RoundedRect({18, 62}, 9), kCard);
  bar->localPosition = {0, 14, 0};
  auto* dot = icon->AddChild<Shape>("Dot", ShapeDesc::Circle(20), kCard);
  dot->localPosition = {0, -38, 0};

  // Each step down is half the row above, a gap and half the row below, as labels are placed by
  // their centres.
  y -= kIconDiameter * 0.5f + kGap + titleH * 0.5f;
  titleLabel = card->AddChild<Label>("Title", Title, kTitleSize);
  titleLabel->bold = true;
  titleLabel->color = kTitle;
  titleLabel->maxWidth = kTextWidth;
  titleLabel->localPosition = {0, y, 0};

  y -= titleH * 0.5f + kGap + bodyH * 0.5f;
  messageLabel = card->AddChild<Label>("Message", body, kBodySize);
  messageLabel->color = kBody;
  messageLabel->maxWidth = kTextWidth;
  messageLabel->localPosition = {0, y, 0};

  // The last row ends exactly kPadding above the card's lower edge; a new row must enter both
  // cardH and these steps.
  y -= bodyH * 0.5f + kGap + adviceH * 0.5f;
  auto* advice = card->AddChild<Label>("Advice", Advice, kAdviceSize);
  advice->color = kDim;
  advice->maxWidth = kTextWidth;
  advice->localPosition = {0, y, 0};
}

}  // namespace zk
