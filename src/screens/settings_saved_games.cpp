// The saved-games list: layout of its rows, the date text, and showing and hiding.
#include "screens/settings_saved_games.h"

#include <ctime>

#include "localization/localization_manager.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/scroll_view.h"
#include "text/text_format.h"

namespace zk {
namespace {

// Lays out and runs the overlay that lists the cloud copies. Awake makes the fixed nodes once, and
// Setup, which calls Awake itself, fills in the rows and then sizes the panel around them. Show
// and Hide play the animator's states, and Hide also schedules the overlay's removal. Show uses
// the animator without a check, so Setup or Awake has to run first. Row taps and the delete button
// test the same flag that Hide sets, so a closing list raises no events.
constexpr float kPanelWidth = 900;
constexpr Vec2 kRowSize{780, 130};
constexpr float kRowGap = 22;
constexpr float kTitleSize = 64;
constexpr float kRowTextSize = 48;
constexpr float kDateSize = 34;
constexpr Vec2 kButtonSize{620, 130};

std::shared_ptr<Picture> CloseCross() {
  auto p = std::make_shared<Picture>();
  p->AddLine({-18, -18}, {18, 18}, 9, Color::White());
  p->AddLine({-18, 18}, {18, -18}, 9, Color::White());
  return p;
}

// A little cloud with an arrow: the row's icon.
std::shared_ptr<Picture> CloudIcon() {
  auto p = std::make_shared<Picture>();
  p->AddDisc({-16, -2}, 34, Color::White());
  p->AddDisc({6, 8}, 44, Color::White());
  p->AddDisc({24, -4}, 30, Color::White());
  p->AddRect({4, -12}, {66, 22}, 11, Color::White());
  return p;
}

// With no localization manager the key itself is shown.
std::string Localized(const std::string& key) {
  return LocalizationManager::Manager ? LocalizationManager::Manager->GetLocalizedValue(key) : key;
}

}  // namespace

// Just under the panels, so that its confirmation (an alert) shows above it.
SavedGamesList::SavedGamesList(std::string name)
    : Canvas(std::move(name), overlay::PanelSortOrder - 1) {}

// Setup calls this directly and the scene can call it too; without the check on _group a second
// run would add every node and subscription again.
void SavedGamesList::Awake() {
  if (_group) return;
  _group = AddChild<CanvasGroup>("Group");
  overlay::Backdrop backdrop = overlay::AddBackdrop(*_group);
  _tokens.push_back(backdrop.button->OnClick.Subscribe([this] { Hide(); }));
  _panel = _group->AddChild<Node>("Panel");
  _art = overlay::AddPanel(*_panel, "Art", {kPanelWidth, 600});
  titleLabel = _panel->AddChild<Label>("Title", "", kTitleSize);
  titleLabel->bold = true;
  titleLabel->color = overlay::TitleColor;
  closeButton = _panel->AddChild<Button>("CloseButton");
  closeButton->SetCircle(50);
  closeButton->AddChild<Sprite>("Cross", CloseCross());
  _tokens.push_back(closeButton->OnClick.Subscribe([this] { Hide(); }));
  // Looked up once, when the label is made; Setup only shows or hides it.
  emptyLabel = _panel->AddChild<Label>("Empty", Localized("saved_games_empty"), kRowTextSize);
  emptyLabel->color = Color(1, 1, 1, 0.7f);
  _rowsRoot = _panel->AddChild<ScrollList>("Rows", Vec2{kRowSize.x + 40, kRowSize.y});
  _rowsRoot->spacing = kRowGap;
  button = overlay::AddFramedButton(*_panel, "DeleteAllButton", kButtonSize);
  button.button->cooldownSeconds = 1;
  // The flag is read at the moment of the tap, so a tap while the list fades out does nothing.
  _tokens.push_back(button.button->OnClick.Subscribe([this] {
    if (!_hiding) OnButtonClick.Raise();
  }));
  animator = AddChild<Animator>("Animator");
  overlay::AddPopStates(*animator, *_group, *_panel, ShowState, HideState);
  AddChild<FocusGroup>();
}

void SavedGamesList::Setup(const std::string& title, const std::vector<SavedGameItem>& items,
                           const std::string& buttonText, Color accent) {
  // The labels, the row list and the button used below must exist even if the scene has not woken
  // this node yet.
  Awake();
  titleLabel->text = title;
  button.label->text = buttonText;
  const Color dark = overlay::DarkColor(), soft = overlay::DarkSoftColor();
  _art.SetColors(dark, soft);
  // Deleting everything is not the colour of a go-ahead: a deep red face.
  button.SetColors(Color(0.55f, 0.09f, 0.13f, 1), Color(0.8f, 0.2f, 0.25f, 1), Color::White());

  // The vector holds plain pointers to the list's items, so both are emptied together.
  _rowsRoot->Clear();
  rows.clear();
  const std::string lang =
      LocalizationManager::Manager ? LocalizationManager::Manager->GetLangCode() : "en";
  const int count = static_cast<int>(items.size());
  for (int i = 0; i < count; ++i) {
    const SavedGameItem& item = items[static_cast<size_t>(i)];
    auto* row = _rowsRoot->AddItem<Button>(kRowSize.y, "Row" + std::to_string(i), kRowSize);
    row->cooldownSeconds = 0.5f;
    row->AddChild<Shape>("Face", ShapeDesc::RoundedRect(kRowSize, 30), soft);
    auto* icon = row->AddChild<Sprite>("Icon", CloudIcon());
    icon->color = accent;
    icon->localPosition = {-kRowSize.x * 0.5f + 75, 0, 0};
    // The shown number is the position plus one, while the event carries the index from zero: the
    // third row shows 3 and raises 2.
    auto* name = row->AddChild<Label>("Title", Format(Localized("slot_game"), i + 1), kRowTextSize);
    name->bold = true;
    name->align = TextAlign::Left;
    name->localPosition = {-kRowSize.x * 0.5f + 150, 22, 0};
    std::string when = DateText(item.dateTime, lang);
    // The separator is added only with a device name, so a copy without one shows just its date.
    if (!item.deviceName.empty()) when += "  \u00B7  " + item.deviceName;
    auto* date = row->AddChild<Label>("Date", when, kDateSize);
    date->align = TextAlign::Left;
    date->color = Color(1, 1, 1, 0.75f);
    date->localPosition = {-kRowSize.x * 0.5f + 150, -28, 0};
    // The index is captured by value, so each row keeps its own after the loop moves on.
    _tokens.push_back(row->OnClick.Subscribe([this, i] {
      if (!_hiding) OnItemSelected.Raise(i);
    }));
    rows.push_back(row);
  }
  emptyLabel->SetActive(rows.empty());

  // Stack from the top: title, rows (or the empty line), button; the panel fits around them.
  // Up to MaxRows rows show at once; the list scrolls through the rest.
  const size_t shown = std::min<size_t>(rows.size(), MaxRows);
  // Row heights plus the gaps between them: three rows take 3 * 130 + 2 * 22 = 434, five or more
  // take 650 + 88 = 738. The empty line gets 120.
  const float listHeight =
      rows.empty() ? 120.f : shown * kRowSize.y + (shown > 0 ? shown - 1 : 0) * kRowGap;
  _rowsRoot->size = {kRowSize.x + 40, std::max(listHeight, 1.f)};
  _rowsRoot->SetActive(!rows.empty());
  // Top margin, title, gap, list, gap, button and bottom margin. With three rows this is 90 + 64 +
  // 50 + 434 + 60 + 130 + 80 = 908.
  const float height = 90 + kTitleSize + 50 + listHeight + 60 + kButtonSize.y + 80;
  _art.SetSize({kPanelWidth, height});
  // The panel is centred on its origin, so y runs down from half its height. At 908 the title's
  // centre is at 454 - 90 - 32 = 332.
  float y = height * 0.5f - 90 - kTitleSize * 0.5f;
  titleLabel->localPosition = {0, y, 0};
  closeButton->localPosition = {kPanelWidth * 0.5f - 80, y, 0};
  // Now the top edge of the list: 332 - 82 = 250 in the same example, which puts the centre of a
  // 434 high list at 33.
  y -= kTitleSize * 0.5f + 50;
  emptyLabel->localPosition = {0, y - 60, 0};
  _rowsRoot->localPosition = {0, y - listHeight * 0.5f, 0};
  _rowsRoot->ScrollTo(0);
  // Measured up from the bottom edge: -454 + 80 + 65 = -309. The 60 between list and button comes
  // from the height sum, so a change to one must be made in the other.
  y = -height * 0.5f + 80 + kButtonSize.y * 0.5f;
  button.button->localPosition = {0, y, 0};
}

void SavedGamesList::Show() {
  _hiding = false;
  animator->Play(ShowState);
}

// The backdrop and the cross both lead here, so the flag makes repeated calls harmless. The
// delayed Destroy leaves the hide state 0.4 s to play.
void SavedGamesList::Hide() {
  if (_hiding) return;
  _hiding = true;
  animator->Play(HideState);
  Destroy(RemoveDelay);
}

CivilDateTime SavedGamesList::LocalTime(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  CivilDateTime c;
  // std::tm counts years from 1900 and months from 0, so tm_year 126 with tm_mon 11 becomes
  // December 2026.
  c.year = local.tm_year + 1900;
  c.month = local.tm_mon + 1;
  c.day = local.tm_mday;
  c.hour = local.tm_hour;
  c.minute = local.tm_min;
  c.second = local.tm_sec;
  return c;
}

std::string SavedGamesList::DateText(const CivilDateTime& when, const std::string& langCode) {
  static const char* const kEn[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char* const kEs[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                    "jul", "ago", "sep", "oct", "nov", "dic"};
  // A month outside 1 to 12 falls back to index 0, January, instead of reading past the table.
  const int m = when.month >= 1 && when.month <= 12 ? when.month - 1 : 0;
  // Any language code other than "es" gets the English names.
  const char* month = langCode == "es" ? kEs[m] : kEn[m];
  // Hours and minutes are padded to two digits and the day is not: 5 March at 9:07 gives "5 Mar
  // 2026, 09:07".
  return Format("{0} {1} {2}, {3:D2}:{4:D2}", when.day, month, when.year, when.hour, when.minute);
}

}  // namespace zk
