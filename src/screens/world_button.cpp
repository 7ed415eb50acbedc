// The menu's world buttons.
#include "screens/world_button.h"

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
// Builds one world's row and keeps its colours and texts. The constructor makes the nodes at fixed
// places, and Setup then colours them. Fill and Lock switch between the progress text and the
// padlock, and either may follow the other. A tap on the row runs SelectButton, which raises
// OnClick with the current index.
constexpr float kIconX = -352;
constexpr float kIconSize = 124;
constexpr float kTextX = -262;
constexpr float kRightX = 392;
constexpr float kBorder = 8;
constexpr float kCorner = 44;
}  // namespace

WorldButton::WorldButton(int index, std::string name) : Node(std::move(name)), _index(index) {
  screens::RowButton face =
      screens::MakeRowButton(*this, kSize, kCorner, kBorder, [this] { SelectButton(); });
  button = face.button;
  bkgImage = face.bkg;
  borderImage = face.border;

  // The world's demon head, fitted into a disc at the left.
  iconImage = button->AddChild<Node>("Icon");
  iconImage->localPosition = {kIconX, 0, 0};
  art::BossHeadArt head = art::BossHead(index);
  // The four layers share one frame fitted to the main picture's bounds, so they stay aligned with
  // each other.
  Node* art = screens::AddHeadFrame(*iconImage, head.main->Bounds(), kIconSize, {0, 0});
  // The flag marks the sprites that Setup recolours; the face is left out and keeps its own
  // colours.
  auto add = [&](const char* n, art::PictureRef pic, bool main) {
    auto* s = art->AddChild<Sprite>(n, std::move(pic));
    if (main) _iconMain.push_back(s);
    return s;
  };
  add("secondBack", head.secondBack, true)->color = Color(1, 1, 1, 0.55f);
  add("main", head.main, true);
  add("secondFront", head.secondFront, true)->color = Color(1, 1, 1, 0.55f);
  add("face", head.face, false);

  screens::RowTexts texts = screens::AddRowTexts(*button, {kTextX, 26}, 60, {kTextX, -34}, 40);
  titleLabel = texts.title;
  subtitleLabel = texts.subtitle;
  progressLabel = button->AddChild<Label>("Progress", "", 58);
  progressLabel->bold = true;
  progressLabel->align = TextAlign::Right;
  progressLabel->localPosition = {kRightX, 0, 0};
  lockImage = button->AddChild<Sprite>("Lock", screen_art::Padlock());
  lockImage->localPosition = {kRightX - 40, 4, 0};
  lockImage->SetActive(false);
}

void WorldButton::Setup(Color bkgColor, Color mainColor, Color textColor, int index) {
  // Changes the index that OnClick reports; the head pictures stay those of the constructor's
  // index.
  _index = index;
  bkgImage->color = bkgColor;
  borderImage->color = mainColor;
  titleLabel->color = mainColor;
  lockImage->color = mainColor;
  button->focusColor = mainColor;
  // Keeps each sprite's own alpha, so the two secondary layers stay at 0.55 after recolouring.
  for (Sprite* s : _iconMain) s->color = mainColor.WithAlpha(s->color.a);
  subtitleLabel->color = textColor.WithAlpha(0.8f);
  progressLabel->color = textColor;
}

void WorldButton::Fill(const std::string& demonName, const std::string& levelName, int level,
                       int totalLevels) {
  titleLabel->text = demonName;
  subtitleLabel->text = levelName;
  // The casts avoid integer division, which would give 0 for any unfinished world. 5 of 40 gives
  // 12.5, shown as "12.5%".
  float share =
      totalLevels > 0 ? static_cast<float>(level) / static_cast<float>(totalLevels) * 100 : 0.f;
  progressLabel->text = Format("{0:0.#}%", share);
  _locked = false;
  progressLabel->SetActive(true);
  lockImage->SetActive(false);
}

// Leaves the title and subtitle as they are; a later Fill undoes the lock.
void WorldButton::Lock() {
  _locked = true;
  progressLabel->SetActive(false);
  lockImage->SetActive(true);
}

// Raised for a locked row too; a handler can ask IsLocked on the button it receives.
void WorldButton::SelectButton() {
  OnClick.Raise(this, _index);
}

}  // namespace zk
