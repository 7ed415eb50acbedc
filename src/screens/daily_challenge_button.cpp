// The daily screen's day buttons.
#include "screens/daily_challenge_button.h"

#include <algorithm>

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/ui/button.h"
#include "scenery/art/boss_art.h"
#include "screens/screen_art.h"
#include "screens/screen_helpers.h"
#include "text/text_format.h"

namespace zk {

namespace {
// Builds a day's row button with a demon head, two texts and a right-hand slot that holds either a
// play mark or a finish time. The constructor creates all the parts, Setup colours them, and Fill
// sets the texts and chooses what the slot shows. ShowLock toggles the badge on the head, and a
// press raises OnClick with the stored index. Empty turns the row into a faded placeholder and
// should follow Setup and Fill, which would bring back full colours and hidden parts.
constexpr float kCorner = 44;
constexpr float kBorder = 8;
constexpr float kHeadX = -360;
constexpr float kHeadSize = 108;
constexpr float kTextX = -274;
constexpr float kRightX = 360;

std::shared_ptr<const Picture> PlayMark() {
  // Built on the first call and then shared by all the buttons.
  static std::shared_ptr<const Picture> pic;
  if (pic) return pic;
  auto p = std::make_shared<Picture>();
  p->AddRing({0, 0}, 88, 8, Color::White());
  p->AddPolygon({{-12, -20}, {22, 0}, {-12, 20}}, Color::White());
  pic = p;
  return pic;
}
}  // namespace

DailyChallengeButton::DailyChallengeButton(int index, std::string name)
    : Node(std::move(name)), _index(index) {
  screens::RowButton face =
      screens::MakeRowButton(*this, kSize, kCorner, kBorder, [this] { SelectButton(); });
  button = face.button;
  bkgImage = face.bkg;
  borderImage = face.border;

  mainContent = button->AddChild<Node>("MainContent");
  // The clamp affects only the picture: an index of 9 shows head 6, while _index keeps 9 for
  // OnClick.
  art::BossHeadArt head = art::BossHead(std::clamp(index, 0, 6));
  Node* art = screens::AddHeadFrame(*mainContent, head.main->Bounds(), kHeadSize, {kHeadX, 0});
  // Only the main layer is remembered, because Setup tints it; the face layer keeps its own
  // colours.
  _head = art->AddChild<Sprite>("main", head.main);
  art->AddChild<Sprite>("face", head.face);
  screens::RowTexts texts = screens::AddRowTexts(*mainContent, {kTextX, 24}, 54, {kTextX, -32}, 38);
  titleLabel = texts.title;
  subtitleLabel = texts.subtitle;

  accessoryContent = button->AddChild<Node>("AccessoryContent");
  accessoryImage = accessoryContent->AddChild<Sprite>("Accessory", PlayMark());
  accessoryImage->localPosition = {kRightX, 0, 0};
  lockContent = button->AddChild<Node>("LockContent");
  lockImage = lockContent->AddChild<Sprite>("Lock", screen_art::Padlock());
  // A badge on the demon's head: the accessory keeps its place.
  lockImage->localPosition = {kHeadX + 42, -34, 0};
  lockImage->localScale = {0.75f, 0.75f, 1};
  lockContent->SetActive(false);
  doneContent = button->AddChild<Node>("DoneContent");
  auto* check = doneContent->AddChild<Sprite>("Check", screen_art::Check());
  check->localPosition = {kRightX + 10, 0, 0};
  progressLabel = doneContent->AddChild<Label>("Progress", "", 54);
  progressLabel->bold = true;
  progressLabel->align = TextAlign::Right;
  progressLabel->localPosition = {kRightX - 40, 0, 0};
  doneContent->SetActive(false);

  dayLabel = button->AddChild<Label>("DayLabel", "", 50);
  dayLabel->bold = true;
  // Stays hidden until Empty shows it in place of the other content.
  dayLabel->SetActive(false);
}

void DailyChallengeButton::Setup(int index, Color bkgColor, Color mainColor, Color textColor) {
  // Changes the index that OnClick reports; the head stays the one picked in the constructor.
  _index = index;
  bkgImage->color = bkgColor;
  borderImage->color = mainColor;
  titleLabel->color = mainColor;
  _head->color = mainColor;
  button->focusColor = mainColor;
  subtitleLabel->color = textColor.WithAlpha(0.8f);
  progressLabel->color = textColor;
  lockImage->color = textColor;
  accessoryImage->color = textColor;
  // The check mark isn't kept in a member, so it is found by type among the children. The progress
  // label beside it keeps the text colour set above.
  for (const auto& child : doneContent->Children()) {
    if (auto* s = dynamic_cast<Sprite*>(child.get())) s->color = mainColor;
  }
  dayLabel->color = mainColor.WithAlpha(0.6f);
}

void DailyChallengeButton::Fill(const std::string& title, const std::string& subtitle,
                                const std::string& dayName, float score, bool isFinish) {
  titleLabel->text = title;
  subtitleLabel->text = subtitle;
  dayLabel->text = dayName;
  // Both conditions are needed: a finished day with a score of 0 still shows the play mark.
  _done = score > 0 && isFinish;
  progressLabel->text = _done ? TimeText(score) : std::string();
  progressLabel->SetActive(_done);
  doneContent->SetActive(_done);
  // The play mark and the finish time share the right end of the row, so exactly one of them is
  // active.
  accessoryContent->SetActive(!_done);
}

void DailyChallengeButton::ShowLock(bool locked) {
  // An emptied row must not get its lock back from a later refresh.
  if (_empty) return;
  lockContent->SetActive(locked);
}

void DailyChallengeButton::Empty() {
  // Nothing in this class clears the flag, so a row stays empty once this has run.
  _empty = true;
  button->interactable = false;
  mainContent->SetActive(false);
  lockContent->SetActive(false);
  accessoryContent->SetActive(false);
  doneContent->SetActive(false);
  dayLabel->SetActive(true);
  // Only the alpha changes, so the row keeps the tint of its day while looking faded.
  bkgImage->color = bkgImage->color.WithAlpha(0.55f);
  borderImage->color = borderImage->color.WithAlpha(0.35f);
}

bool DailyChallengeButton::ShowsTime() const {
  return doneContent->ActiveSelf() && progressLabel->ActiveSelf();
}

void DailyChallengeButton::SelectButton() {
  // Covers direct calls too, which don't pass through the button's interactable flag.
  if (_empty) return;
  OnClick.Raise(_index);
}

}  // namespace zk
