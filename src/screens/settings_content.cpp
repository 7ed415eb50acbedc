// SettingsContent: layout, colours, the switches' bond with the record, support mail, outside
// pages and the cloud buttons with the saved-games list.
#include "screens/settings_content.h"

#include <cstdio>

#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/scene/node_handle.h"
#include "platform/services/cloud_saves.h"
#include "platform/services/device.h"
#include "platform/storage/save_transfer.h"
#include "platform/ui/button.h"
#include "progress/player_info_controller.h"
#include "screens/settings_saved_games.h"
#include "screens/settings_switch.h"
#include "services/overlays.h"
#include "text/text_format.h"

namespace zk {
namespace {

// Layout, reference pixels from the content's centre (y up).
constexpr float kCardWidth = 900;
// With the height of 1500 below, the face runs from 730 down to -770, so the creator line at -810
// stands under it and the other rows inside it.
constexpr float kCardY = -20;  // the content's face
constexpr Vec2 kCardSize{960, 1500};
constexpr float kSoundTitleY = 690;
constexpr float kSoundCardY = 330;
// Four rows of 150 plus 60 of padding make a card 660 high. Centred at 330 it spans 660 down to 0,
// which leaves the title at 690 just above it and the support button (top edge -6) just below. A
// fifth row would need everything underneath moved.
constexpr float kRowHeight = 150;
constexpr float kLabelX = -370;
constexpr float kSwitchX = 300;
constexpr float kSectionTitleSize = 40;
constexpr float kRowTextSize = 54;
constexpr float kSupportY = -70;
constexpr Vec2 kWideButton{760, 128};
constexpr float kCloudTitleY = -215;
// The wide buttons are 128 high, so this one covers -291 to -419 and the saved games button at
// -490 starts at -426. Only 7 pixels separate them.
constexpr float kSignInY = -355;
constexpr float kSavedGamesY = -490;
constexpr float kLinksY = -650;
constexpr float kLinkDiameter = 130;
// Four links centred on zero land at x = -354, -118, 118 and 354. The outermost rings reach 419,
// inside the face's half width of 480.
constexpr float kLinkSpacing = 236;
constexpr float kCreatorY = -810;

// Looks the text up at the moment of the call. Without a localization manager the key itself comes
// back, so a label shows its key rather than nothing.
std::string Localized(const std::string& key) {
  return LocalizationManager::Manager ? LocalizationManager::Manager->GetLocalizedValue(key) : key;
}

// This and the next two helpers read parallel palette arrays with one shared index, so each array
// must have an entry at ColorIndex.
Color Main(const Palette& p) {
  return p.worldColors[SettingsContent::ColorIndex].As<Color>();
}
Color Second(const Palette& p) {
  return p.secondColors[SettingsContent::ColorIndex].As<Color>();
}
Color Middle(const Palette& p) {
  return p.middleColors[SettingsContent::ColorIndex].As<Color>();
}

// Row icons: a note, a speaker, a phone shaking.
std::shared_ptr<Picture> NoteIcon() {
  auto p = std::make_shared<Picture>();
  p->AddEllipse({-10, -16}, {30, 24}, Color::White(), -20);
  p->AddLine({3, -14}, {3, 24}, 7, Color::White(), LineCap::Butt);
  p->AddPolygon({{0, 24}, {22, 16}, {22, 6}, {0, 13}}, Color::White());
  return p;
}
std::shared_ptr<Picture> SpeakerIcon() {
  auto p = std::make_shared<Picture>();
  p->AddPolygon({{-22, -9}, {-10, -9}, {6, -22}, {6, 22}, {-10, 9}, {-22, 9}}, Color::White());
  p->AddArc({6, 0}, 34, 6, -45, 90, Color::White());
  p->AddArc({6, 0}, 58, 6, -45, 90, Color::White());
  return p;
}
std::shared_ptr<Picture> PhoneIcon() {
  auto p = std::make_shared<Picture>();
  p->AddRect({0, 0}, {26, 44}, 6, Color::White());
  p->AddRect({0, 1}, {18, 30}, 3, Color(0, 0, 0, 0.5f));
  // The arcs take a start angle and a sweep: 150 with 60 covers 150 to 210 degrees, the phone's
  // left side, and -30 with 60 covers -30 to 30, its right side.
  p->AddArc({0, 0}, 60, 5, 150, 60, Color::White());
  p->AddArc({0, 0}, 60, 5, -30, 60, Color::White());
  return p;
}
// A screen on its stand: fullscreen.
std::shared_ptr<Picture> ScreenIcon() {
  auto p = std::make_shared<Picture>();
  p->AddRect({0, 6}, {52, 36}, 5, Color::White());
  p->AddRect({0, 6}, {42, 26}, 2, Color(0, 0, 0, 0.5f));
  p->AddRect({0, -17}, {8, 10}, 2, Color::White());
  p->AddRect({0, -22}, {28, 5}, 2, Color::White());
  return p;
}
// A keyboard: the keys list.
std::shared_ptr<Picture> KeyIcon() {
  auto p = std::make_shared<Picture>();
  p->AddRect({0, 0}, {82, 52}, 9, Color::White());
  const Color hole(0, 0, 0, 0.4f);
  for (int row = 0; row < 2; ++row) {
    // Keys are 10 wide on a pitch of 14, so they sit at x = -28, -14, 0, 14 and 28. The rows are
    // at y = 13 and -1, and the space bar at -15 keeps the same pitch.
    for (int i = 0; i < 5; ++i) p->AddRect({-28.f + 14 * i, 13.f - 14 * row}, {10, 9}, 2, hole);
  }
  p->AddRect({0, -15}, {42, 8}, 3, hole);  // the space bar
  return p;
}
// An envelope.
std::shared_ptr<Picture> MailIcon() {
  auto p = std::make_shared<Picture>();
  p->AddRect({0, 0}, {54, 38}, 6, Color::White());
  p->AddPolyline({{-24, 15}, {0, -4}, {24, 15}}, 5, Color(0, 0, 0, 0.45f));
  return p;
}
// Three friends: the social page.
std::shared_ptr<Picture> FriendsIcon() {
  auto p = std::make_shared<Picture>();
  // The two side figures are slightly transparent and added before the middle one, so the middle
  // one overlaps them and stands in front.
  p->AddDisc({-26, 8}, 22, Color(1, 1, 1, 0.8f));
  p->AddRect({-26, -18}, {30, 24}, 12, Color(1, 1, 1, 0.8f));
  p->AddDisc({26, 8}, 22, Color(1, 1, 1, 0.8f));
  p->AddRect({26, -18}, {30, 24}, 12, Color(1, 1, 1, 0.8f));
  p->AddDisc({0, 14}, 30, Color::White());
  p->AddRect({0, -16}, {42, 32}, 16, Color::White());
  return p;
}
// A polyomino: another puzzle game.
std::shared_ptr<Picture> BlocksIcon(bool tall) {
  auto p = std::make_shared<Picture>();
  const float s = 24, g = 4;
  // Grid cells, not pixels: the pitch is 24 + 4 = 28. The first set is a row of three with a block
  // above its middle, the second a column of three with a foot at the lower left corner. The loop
  // then moves the whole shape down by 10.
  const Vec2 cells[2][4] = {{{-1, 0}, {0, 0}, {1, 0}, {0, 1}}, {{0, -1}, {0, 0}, {0, 1}, {1, -1}}};
  for (Vec2 c : cells[tall ? 1 : 0])
    p->AddRect({c.x * (s + g), c.y * (s + g) - 10}, {s, s}, 5, Color::White());
  return p;
}
// A cloud: the cloud service.
std::shared_ptr<Picture> CloudPicture() {
  auto p = std::make_shared<Picture>();
  p->AddDisc({-20, -4}, 40, Color::White());
  p->AddDisc({4, 8}, 52, Color::White());
  p->AddDisc({26, -6}, 34, Color::White());
  p->AddRect({4, -14}, {80, 26}, 13, Color::White());
  return p;
}

// Builds the button and hands its label, face and border back through the reference parameters.
// Both shapes start white and the label empty: the caller must register the shapes for colouring,
// or colour them, and supply the text.
Button* AddWideButton(Node& parent, const std::string& name, float y, Label*& label, Shape*& face,
                      Shape*& border) {
  auto* b = parent.AddChild<Button>(name, kWideButton);
  b->localPosition = {0, y, 0};
  b->cooldownSeconds = 0.5f;
  const float r = kWideButton.y * 0.5f;
  border = b->AddChild<Shape>("Border", ShapeDesc::RoundedRect(kWideButton, r), Color::White());
  // The face is added after the border and is 10 smaller each way (750 by 118, radius 59 against
  // 64), so an even rim of 5 stays visible around it.
  face = b->AddChild<Shape>("Face", ShapeDesc::RoundedRect(kWideButton - Vec2{10, 10}, r - 5),
                            Color::White());
  label = b->AddChild<Label>("Text", "", 50);
  label->bold = true;
  // Text may use 590 of the 760 pixels. The rest is for the icon at the left end and the rounded
  // corners.
  label->maxWidth = kWideButton.x - 170;
  return b;
}

}  // namespace

// Only the address of the services is kept, so they must outlive this node.
SettingsContent::SettingsContent(const ScreenServices& s, std::string name)
    : Node(std::move(name)) {
  services = &s;
  // Mail, the social page and the other games all open through this one function, so replacing it
  // redirects them all.
  openLink = [](const std::string& url) { return Device::Shared().OpenURL(url); };
}

// The handlers capture `this`, so they are dropped before the members they use are destroyed. The
// answer to FetchAll is not a subscription and is guarded by `_alive` instead.
SettingsContent::~SettingsContent() {
  StopListening();
  StopListeningToList();
}

// Form encoding: letters, digits and - _ . ~ stay, a space becomes '+', and other bytes become %
// and two hex digits. A real '+' turns into %2B, so a '+' in the result can only stand for a
// space. SupportMailLink relies on that.
std::string SettingsContent::EscapeURL(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so a UTF-8 letter of two bytes such as C3 A9 becomes %C3%A9. The type must
  // be unsigned: with a negative char, `c >> 4` would index before the start of kHex.
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string SettingsContent::SupportMailBody(const std::string& gameName,
                                             const std::string& version, const std::string& os,
                                             const std::string& model,
                                             const std::string& deviceId) {
  // The leading line breaks leave room for the player's own words above the details.
  return "\n\nGame: " + gameName + " (" + version + ")\nSO Version: " + os +
         "\nDevice Model: " + model + "\nID: " + deviceId;
}

std::string SettingsContent::SupportMailLink(const std::string& address,
                                             const std::string& gameName,
                                             const std::string& version, const std::string& os,
                                             const std::string& model,
                                             const std::string& deviceId) {
  // In a mailto link a '+' is read as a plus sign, not as a space. "A+B C" first becomes "A%2BB+C"
  // and then "A%2BB%20C", so both characters arrive as they were.
  auto escape = [](const std::string& text) {
    std::string e = EscapeURL(text);
    std::string out;
    for (char c : e) {
      if (c == '+') {
        out += "%20";
      } else {
        out += c;
      }
    }
    return out;
  };
  // Subject and body are escaped separately, before joining. The body's line breaks travel as %0A,
  // and an '&' in a device name cannot end the body early.
  return "mailto:" + address + "?subject=" + escape(gameName) +
         "&body=" + escape(SupportMailBody(gameName, version, os, model, deviceId));
}

// --- layout

void SettingsContent::Awake() {
  if (!_built) Build();
}

void SettingsContent::Build() {
  // Set before the children are made, so Awake cannot build the tree twice. Shapes are created
  // white here and get their colours in Start, through `details` (the middle colour) and `_faces`
  // (the second colour). A new shape left out of both lists must be coloured by itself.
  _built = true;
  bkgImage = AddChild<Shape>("BkgImage", ShapeDesc::RoundedRect(kCardSize, 70), Color::White());
  bkgImage->localPosition = {0, kCardY, 0};
  // A light along the face's top edge.
  brightImage = AddChild<Shape>("BrightImage", ShapeDesc::RoundedRect({kCardSize.x - 140, 10}, 5),
                                Color::White());
  // The strip lies 22 below the face's top edge: -20 + 750 - 22 = 708. Its width of 820 is the
  // face's 960 less the two corner radii of 70, so it ends where the corners begin to curve.
  brightImage->localPosition = {0, kCardY + kCardSize.y * 0.5f - 22, 0};

  // Scattered dots: the screen's decoration.
  const Vec3 dots[] = {{-420, 660, 22}, {420, 640, 16},   {-440, 10, 14},
                       {438, -40, 20},  {-410, -610, 18}, {420, -630, 14}};
  // x and y are the place, z is the diameter.
  for (const Vec3& d : dots) {
    auto* dot = AddChild<Shape>("Detail", ShapeDesc::Circle(d.z), Color::White());
    dot->localPosition = {d.x, d.y, 0};
    details.push_back(dot);
  }

  // --- sound and window: four switches on a card
  const float cardHeight = kRowHeight * 4 + 60;
  borderImage = AddChild<Shape>("BorderImage", ShapeDesc::RoundedRect({kCardWidth, cardHeight}, 44),
                                Color::White());
  borderImage->localPosition = {0, kSoundCardY, 0};
  // Smaller by 12 each way and with a radius of 38 instead of 44, so the border shape behind shows
  // as a rim 6 wide.
  auto* cardFace = AddChild<Shape>(
      "CardFace", ShapeDesc::RoundedRect({kCardWidth - 12, cardHeight - 12}, 38), Color::White());
  cardFace->localPosition = borderImage->localPosition;
  _faces.push_back(cardFace);
  auto* soundTitle = AddChild<Label>("SoundTitle", "", kSectionTitleSize);
  soundTitle->bold = true;
  soundTitle->align = TextAlign::Left;
  soundTitle->localPosition = {kLabelX - 20, kSoundTitleY, 0};
  // The label pointer is captured by value because the local variable is gone once Build returns.
  // The same holds for the other text callbacks that set a local label.
  AddChild<LocalizedText>("settings_sound_title", [soundTitle](const std::string& t) {
    soundTitle->text = ToUpperText(t);
  });

  struct Row {
    const char* key;
    std::shared_ptr<Picture> icon;
    // Points at the member that receives the new switch, which lets the loop fill four different
    // fields.
    SwitchSetting** out;
  };
  Row rowsDef[] = {{"settings_music", NoteIcon(), &musicSetting},
                   {"settings_sfx", SpeakerIcon(), &sfxSetting},
                   {"settings_vibration", PhoneIcon(), &hapticSetting},
                   {"settings_fullscreen", ScreenIcon(), &fullscreenSetting}};
  // The first row's centre is one and a half rows above the card's centre: 330 + 225 = 555. The
  // loop steps down by 150 to 405, 255 and 105.
  float y = kSoundCardY + kRowHeight * 1.5f;
  for (Row& r : rowsDef) {
    auto* icon = AddChild<Sprite>(std::string("Icon_") + r.key, r.icon);
    icon->localPosition = {kLabelX, y, 0};
    auto* label = AddChild<Label>(std::string("Label_") + r.key, "", kRowTextSize);
    label->align = TextAlign::Left;
    label->bold = true;
    label->localPosition = {kLabelX + 60, y, 0};
    AddChild<LocalizedText>(r.key, [label](const std::string& t) { label->text = t; });
    auto* sw = AddChild<SwitchSetting>(std::string("Switch_") + r.key);
    sw->localPosition = {kSwitchX, y, 0};
    *r.out = sw;
    y -= kRowHeight;
  }

  // --- support
  Label* supportLabel = nullptr;
  Shape *supportFace = nullptr, *supportBorder = nullptr;
  supportButton =
      AddWideButton(*this, "SupportButton", kSupportY, supportLabel, supportFace, supportBorder);
  // This button shows only its icon and text. Its shapes are kept out of `details` and `_faces`,
  // otherwise Start would paint them over.
  supportFace->color = Color::Clear();
  supportBorder->color = Color::Clear();
  supportLabel->color = Color::White();
  supportLabel->localPosition.x = 30;
  // Half the button is 380, so the icon sits at x = -300. The label is moved 30 to the right to
  // make up for it.
  supportButton->AddChild<Sprite>("Icon", MailIcon())->localPosition = {-kWideButton.x * 0.5f + 80,
                                                                        0, 0};
  AddChild<LocalizedText>("settings_support",
                          [supportLabel](const std::string& t) { supportLabel->text = t; });
  // Button clicks are subscribed once, here. StopListening leaves these tokens alone, so hiding
  // and showing the content needs no new subscription.
  _buttonTokens.push_back(supportButton->OnClick.Subscribe([this] { SelectSupport(); }));

  // --- cloud: who is signed in, sign in, saved games
  auto* cloudTitle = AddChild<Label>("CloudTitle", "", kSectionTitleSize);
  cloudTitle->bold = true;
  cloudTitle->align = TextAlign::Left;
  cloudTitle->localPosition = {kLabelX - 20, kCloudTitleY, 0};
  // In the browser the cloud is out of reach: the same rows move the save file in and out.
  const bool transfer = save_transfer::Available();
  // `transfer` is read once and captured by both click handlers below, while RefreshAccount asks
  // again for its texts. The two answers must agree, or a button would do something other than
  // what it says.
  AddChild<LocalizedText>(
      transfer ? "settings_save_file_title" : "settings_cloud_title",
      [cloudTitle](const std::string& t) { cloudTitle->text = ToUpperText(t); });
  accountLabel = AddChild<Label>("AccountLabel", "", 38);
  accountLabel->align = TextAlign::Left;
  accountLabel->color = Color(1, 1, 1, 0.7f);
  accountLabel->localPosition = {kLabelX - 20, kCloudTitleY - 52, 0};

  Shape *gsFace = nullptr, *gsBorder = nullptr;
  // The label goes straight into the member and gets no LocalizedText, because its words depend on
  // the sign-in state. RefreshAccount writes them.
  gameServicesButton =
      AddWideButton(*this, "GameServicesButton", kSignInY, gameServicesLabel, gsFace, gsBorder);
  gameServicesLabel->localPosition.x = 30;
  gameServicesImage = gameServicesButton->AddChild<Sprite>("GameServicesImage", CloudPicture());
  gameServicesImage->localPosition = {-kWideButton.x * 0.5f + 90, 0, 0};
  details.push_back(gsBorder);
  _faces.push_back(gsFace);
  _buttonTokens.push_back(gameServicesButton->OnClick.Subscribe([this, transfer] {
    if (transfer) {
      save_transfer::Export();
    } else {
      SelectInitGameServices();
    }
  }));

  Label* savedLabel = nullptr;
  Shape *savedFace = nullptr, *savedBorder = nullptr;
  savedGamesButton =
      AddWideButton(*this, "SavedGamesButton", kSavedGamesY, savedLabel, savedFace, savedBorder);
  _faces.push_back(savedFace);
  details.push_back(savedBorder);
  AddChild<LocalizedText>(transfer ? "settings_import_save" : "settings_saved_games",
                          [savedLabel](const std::string& t) { savedLabel->text = t; });
  _buttonTokens.push_back(savedGamesButton->OnClick.Subscribe([this, transfer] {
    if (transfer) {
      save_transfer::Import();
    } else {
      SelectSyncCloudData();
    }
  }));

  // --- outside pages: the maker's social page and two other games
  struct Link {
    const char* name;
    std::shared_ptr<Picture> icon;
    float x;
    Button** out;
  };
  // The keys list first, then the outside links.
  Link links[] = {{"KeysButton", KeyIcon(), -1.5f * kLinkSpacing, &keysButton},
                  {"SocialButton", FriendsIcon(), -0.5f * kLinkSpacing, &socialButton},
                  {"OtherGame1Button", BlocksIcon(false), 0.5f * kLinkSpacing, &otherGame1Button},
                  {"OtherGame2Button", BlocksIcon(true), 1.5f * kLinkSpacing, &otherGame2Button}};
  for (Link& l : links) {
    auto* b = AddChild<Button>(l.name);
    // The touch circle has a radius of 75 against the ring's 65, so a tap just outside the ring
    // still counts.
    b->SetCircle(kLinkDiameter * 0.5f + 10);
    b->cooldownSeconds = 1;
    b->localPosition = {l.x, kLinksY, 0};
    auto* ring = b->AddChild<Shape>("Border", ShapeDesc::Circle(kLinkDiameter), Color::White());
    details.push_back(ring);
    _faces.push_back(
        b->AddChild<Shape>("Face", ShapeDesc::Circle(kLinkDiameter - 12), Color::White()));
    b->AddChild<Sprite>("Icon", l.icon);
    *l.out = b;
  }
  // The clicks can be connected only after the loop, which fills these members through `out`.
  _buttonTokens.push_back(keysButton->OnClick.Subscribe([this] { SelectKeys(); }));
  auto* keysLabel = AddChild<Label>("KeysLabel", "", 34);
  keysLabel->localPosition = {-1.5f * kLinkSpacing, kLinksY - 100, 0};
  AddChild<LocalizedText>("settings_keys",
                          [keysLabel](const std::string& t) { keysLabel->text = t; });
  _buttonTokens.push_back(socialButton->OnClick.Subscribe([this] { SelectSocial(); }));
  _buttonTokens.push_back(otherGame1Button->OnClick.Subscribe([this] { SelectOtherGame(1); }));
  _buttonTokens.push_back(otherGame2Button->OnClick.Subscribe([this] { SelectOtherGame(2); }));
  auto* followLabel = AddChild<Label>("FollowLabel", "", 34);
  followLabel->localPosition = {-0.5f * kLinkSpacing, kLinksY - 100, 0};
  AddChild<LocalizedText>("settings_follow_us",
                          [followLabel](const std::string& t) { followLabel->text = t; });
  moreGamesLabel = AddChild<Label>("MoreGamesLabel", "", 34);
  // At x = 236, midway between the two game buttons at 118 and 354, since one label serves both.
  moreGamesLabel->localPosition = {kLinkSpacing, kLinksY - 100, 0};
  AddChild<LocalizedText>("settings_more_games",
                          [this](const std::string& t) { moreGamesLabel->text = t; });

  creatorTitleLabel = AddChild<Label>("CreatorTitle", "", 38);
  creatorTitleLabel->localPosition = {0, kCreatorY, 0};
  AddChild<LocalizedText>("settings_creator",
                          [this](const std::string& t) { creatorTitleLabel->text = t; });

  // Buttons whose address is not set are hidden rather than opening a dead page.
  const GameValues& values = Services().values;
  const bool social = !values.socialPageURL.empty();
  const bool game1 = !values.otherGame1URL.empty();
  const bool game2 = !values.otherGame2URL.empty();
  // Hiding is decided once, while building. The Select methods check the addresses again before
  // they open anything.
  supportButton->SetActive(!values.supportEmail.empty());
  socialButton->SetActive(social);
  followLabel->SetActive(social);
  otherGame1Button->SetActive(game1);
  otherGame2Button->SetActive(game2);
  moreGamesLabel->SetActive(game1 || game2);
  // With a single game shown, the shared label moves under that button: x = 118 for the first, 354
  // for the second. With both it stays in the middle, and with neither it is hidden.
  if (game1 != game2) moreGamesLabel->localPosition.x = (game1 ? 0.5f : 1.5f) * kLinkSpacing;
}

// Needs Build to have filled the members and both shape lists. Refresh comes last, after the
// switches have their colours, and gives them their first real values.
void SettingsContent::Start() {
  // Colours of the palette's colour set 3.
  const Palette& palette = Services().palette;
  const Color main = Main(palette), second = Second(palette), middle = Middle(palette);
  bkgImage->color = second;
  borderImage->color = middle;
  brightImage->color = main.WithAlpha(0.3f);
  for (Shape* d : details) d->color = middle;
  for (Shape* f : _faces) f->color = second;
  for (SwitchSetting* s : {musicSetting, sfxSetting, hapticSetting, fullscreenSetting})
    s->Setup(main, Color::White(), middle, second);
  creatorTitleLabel->color = palette.darkSoft.As<Color>();
  Refresh();
}

// --- the record and the cloud

void SettingsContent::OnEnable() {
  Listen();
  // On the first enabling Start has not run yet and does the refresh itself. On later ones this
  // catches up with what changed while nothing was listening.
  if (HasStarted()) Refresh();
}

void SettingsContent::OnDisable() {
  StopListening();
}

void SettingsContent::Listen() {
  // `_music` stands for the whole set: the subscriptions are made here together and reset together
  // in StopListening. Resetting it alone would make the next call subscribe the others again. The
  // switches must exist by now, so Build has to come first.
  if (_music.IsActive()) return;
  _music = musicSetting->OnChangeValue.SubscribeScoped([this](bool on) { HandleMusicChange(on); });
  _sfx = sfxSetting->OnChangeValue.SubscribeScoped([this](bool on) { HandleSfxChange(on); });
  _haptic =
      hapticSetting->OnChangeValue.SubscribeScoped([this](bool on) { HandleHapticChange(on); });
  // The window's fullscreen is the host's, not the record's: F11 changes it as well.
  _fullscreen = fullscreenSetting->OnChangeValue.SubscribeScoped([](bool on) {
    if (Host* host = Host::Current()) host->SetFullscreen(on);
  });
  if (Host* host = Host::Current()) {
    _fullscreenChanged = host->OnFullscreenChanged.SubscribeScoped([this](bool on) {
      // The switch sets the window and the window sets the switch. The comparison ends that
      // circle: a switch already showing the new value is not set again.
      if (fullscreenSetting->IsOn() != on) fullscreenSetting->SetOn(on);
    });
  }
  // Also runs for a sync this screen did not ask for. The loaded record may hold other sound or
  // vibration settings, so the switches are read again and not just the account line.
  _cloudData = PlayerInfoController::OnLoadCloudData.SubscribeScoped([this] {
    Services().GetOverlays().HideLoading(Localized("done_title"));
    _awaitingCloud = false;
    Refresh();
  });
  _cloudFailed = PlayerInfoController::OnCloudSyncFailed.SubscribeScoped([this](CloudFault fault) {
    // An alert appears only while the player is waiting for an answer from this screen. A failure
    // in the background changes just the account line.
    if (_awaitingCloud) ShowCloudFault(fault);
    Refresh();
  });
  // A sign-in's sync follows it (the game controller loads), and ends the wait.
  _signIn = CloudSaves::Shared().OnSignInSucceeded.SubscribeScoped([this] {
    // `_awaitingCloud` stays set on purpose: if the sync that follows fails, the failure is still
    // shown to the player.
    Services().GetOverlays().HideLoading("");
    RefreshAccount();
  });
  _signInFailed =
      CloudSaves::Shared().OnSignInFailed.SubscribeScoped([this](const std::string& error) {
        Services().GetOverlays().HideLoading("");
        if (_awaitingCloud) ShowCloudFault(CloudFaultOf(error));
        RefreshAccount();
      });
}

void SettingsContent::StopListening() {
  // Each subscription made in Listen must be in this list. One left out would go on calling into a
  // disabled screen.
  for (Subscription* sub : {&_music, &_sfx, &_haptic, &_fullscreen, &_fullscreenChanged,
                            &_cloudData, &_cloudFailed, &_signIn, &_signInFailed})
    sub->Reset();
  // With the wait forgotten, a failure arriving after the content is enabled again is not taken
  // for an answer to an old request.
  _awaitingCloud = false;
}

void SettingsContent::Refresh() {
  if (PlayerInfoController* player = PlayerInfoController::Controller) {
    // The record is the source and the switch follows. Switches that already agree are left alone,
    // which also stops the path from switch to record and back. Without a controller they keep
    // their present state.
    if (musicSetting->IsOn() != player->HasMusic()) musicSetting->SetOn(player->HasMusic());
    if (sfxSetting->IsOn() != player->HasSFX()) sfxSetting->SetOn(player->HasSFX());
    if (hapticSetting->IsOn() != player->HasVibration())
      hapticSetting->SetOn(player->HasVibration());
  }
  if (Host* host = Host::Current(); host && fullscreenSetting->IsOn() != host->IsFullscreen())
    fullscreenSetting->SetOn(host->IsFullscreen());
  RefreshAccount();
}

void SettingsContent::RefreshAccount() {
  if (save_transfer::Available()) {
    accountLabel->text = Localized("settings_save_file_note");
    gameServicesLabel->text = Localized("settings_export_save");
    return;
  }
  CloudSaves& cloud = CloudSaves::Shared();
  PlayerInfoController* player = PlayerInfoController::Controller;
  // Must come before the plain signed-in case, which is also true here and would hide that the
  // cloud copy could not be read.
  if (cloud.IsSignedIn() && player && player->lastCloudFault == CloudFault::Unreadable) {
    accountLabel->text = Localized("cloud_copy_unreadable");
    gameServicesLabel->text = Localized("sync_save_title");
  } else if (cloud.IsSignedIn()) {
    accountLabel->text = Format(Localized("sign_in_success"), cloud.LocalUser().userName);
    // The text matches what SelectInitGameServices does in the same state: signed in it syncs,
    // otherwise it goes on to sign in.
    gameServicesLabel->text = Localized("sync_save_title");
  } else {
    accountLabel->text = Localized("cloud_signed_out");
    gameServicesLabel->text = Localized("settings_sign_in");
  }
}

void SettingsContent::SelectKeys() {
  Services().GetOverlays().ShowAlert(Localized("keys_title"), Localized("keys_list"),
                                     Localized("default_ok"));
}

void SettingsContent::HandleMusicChange(bool on) {
  // Without a controller the switch still moves, but the change is recorded nowhere.
  if (PlayerInfoController* player = PlayerInfoController::Controller) player->SetMusic(on);
}

void SettingsContent::HandleSfxChange(bool on) {
  if (PlayerInfoController* player = PlayerInfoController::Controller) player->SetSound(on);
}

void SettingsContent::HandleHapticChange(bool on) {
  if (PlayerInfoController* player = PlayerInfoController::Controller) player->SetVibration(on);
}

// --- outside pages

void SettingsContent::SelectSupport() {
  const GameValues& values = Services().values;
  if (values.supportEmail.empty()) return;
  Device& device = Device::Shared();
  openLink(SupportMailLink(values.supportEmail, GameValues::GameName, Device::AppVersion(),
                           device.OperatingSystem(), device.DeviceModel(), device.DeviceId()));
}

void SettingsContent::SelectSocial() {
  const GameValues& values = Services().values;
  if (!values.socialPageURL.empty()) openLink(values.socialPageURL);
}

void SettingsContent::SelectOtherGame(int which) {
  const GameValues& values = Services().values;
  // 1 picks the first game, any other number the second.
  const std::string& url = which == 1 ? values.otherGame1URL : values.otherGame2URL;
  if (!url.empty()) openLink(url);
}

// --- cloud

void SettingsContent::AwaitCloud() {
  // Callers do this before they send the request, so that an answer arriving at once already finds
  // the flag set. The wait ends with loaded data, in ShowCloudFault or when listening stops.
  _awaitingCloud = true;
  Services().GetOverlays().ShowLoading(Localized("loading_default"));
}

void SettingsContent::ShowCloudFault(CloudFault fault) {
  _awaitingCloud = false;
  Overlays& overlays = Services().GetOverlays();
  // Kinds of fault not named here fall through to the general "cloud_failed" text.
  const char* key = fault == CloudFault::Unreachable  ? "cloud_unreachable"
                    : fault == CloudFault::Refused    ? "cloud_refused"
                    : fault == CloudFault::Unreadable ? "cloud_unreadable"
                    : fault == CloudFault::SignedOut  ? "cloud_not_signed_in"
                                                      : "cloud_failed";
  // The loading overlay goes before the alert comes, so the alert is not shown together with it.
  overlays.HideLoading("");
  overlays.ShowAlert(Localized("settings_cloud_title"), Localized(key), Localized("default_ok"));
}

void SettingsContent::SelectSyncCloudData() {
  CloudSaves& cloud = CloudSaves::Shared();
  // Three cases: signed in, the list is fetched; an account but no session, it signs in first; no
  // account, SelectInitGameServices explains how to connect one. After the sign-in the list does
  // not open by itself, the player presses again.
  if (cloud.IsSignedIn()) {
    FetchAllSavedGames();
  } else if (cloud.HasAccount()) {
    AwaitCloud();
    cloud.SignIn(false);
  } else {
    SelectInitGameServices();
  }
}

void SettingsContent::SelectInitGameServices() {
  CloudSaves& cloud = CloudSaves::Shared();
  Overlays& overlays = Services().GetOverlays();
  if (cloud.IsSignedIn()) {
    // Signed in already: the button syncs now (opens the copy and merges it).
    if (PlayerInfoController* player = PlayerInfoController::Controller) {
      // The wait starts only when there is a controller to run the sync. Without one no answer
      // would come, and the loading overlay would stay up.
      AwaitCloud();
      player->LoadSave();
    }
    return;
  }
  // Nothing is requested in this case, so no wait is started either.
  if (!cloud.HasAccount()) {
    overlays.ShowAlert(Localized("cloud_connect_title"), Localized("cloud_connect_help"),
                       Localized("default_ok"));
    return;
  }
  AwaitCloud();
  cloud.SignIn(true);
}

void SettingsContent::FetchAllSavedGames() {
  Log("FetchAllSavedGames: Start");
  // AwaitCloud is not used here: the list has its own callback for success and failure, and
  // `_awaitingCloud` would make an unrelated sync failure look like the answer.
  Services().GetOverlays().ShowLoading(Localized("loading_default"));
  // The callback captures a raw `this`, which may be gone when the answer comes. The weak pointer
  // tells whether it still exists, and members may be touched only after asking it.
  std::weak_ptr<bool> alive = _alive;
  // The answer comes on a later frame: the loading overlay closes even when this screen has
  // gone meanwhile.
  NodeHandle<Overlays> overlays = &Services().GetOverlays();
  CloudSaves::Shared().FetchAll(
      [this, alive, overlays](const std::vector<SavedGameRef>& games, const std::string& error) {
        Log("FetchAllSavedGames: End");
        if (!error.empty()) {
          // The overlay has a handle of its own, so it is closed before the question whether this
          // content is still there. The alert needs the content and comes after it.
          if (overlays) overlays->HideLoading(Localized("default_error_short"));
          if (!alive.expired()) ShowCloudFault(CloudFaultOf(error));
          return;
        }
        if (overlays) overlays->HideLoading("");
        if (alive.expired()) return;
        // The list reports a row by its index, and that index is used on this vector. The rows
        // below are therefore built from the same games in the same order, and sorting or
        // filtering one of them alone would select the wrong game.
        allSavedGames = games;
        std::vector<SavedGameItem> items;
        for (const SavedGameRef& g : games) {
          items.emplace_back(SavedGamesList::LocalTime(g->modified), g->deviceName, g->name);
        }
        // An earlier list may still be open after a second fetch. It is hidden and its handlers
        // dropped before the pointer is overwritten, as nothing here could reach it afterwards.
        if (savedGamesList) savedGamesList->Hide();
        StopListeningToList();
        // On the screen's root: a canvas of its own, whatever page or panel holds the content.
        Node* parent = this;
        while (parent->Parent() && parent->Parent()->Parent()) parent = parent->Parent();
        // The climb stops one step below the topmost node. With root, screen, page and content, it
        // goes from content to page to screen, and the list becomes the screen's child. Content
        // directly under the root keeps the list itself.
        savedGamesList = parent->AddChild<SavedGamesList>();
        savedGamesList->Setup(Localized("saved_games_title"), items,
                              Localized("saved_games_delete_all"), Main(Services().palette));
        // The handler reads `savedGamesList` when the row is tapped, not now. That holds because
        // these subscriptions are dropped whenever the pointer is cleared or replaced.
        _listSelect = savedGamesList->OnItemSelected.SubscribeScoped(
            [this](int index) { OnSavedGameSelectedFromScrollableList(*savedGamesList, index); });
        _listButton = savedGamesList->OnButtonClick.SubscribeScoped([this] { ConfirmDeleteAll(); });
        savedGamesList->Show();
      });
}

void SettingsContent::StopListeningToList() {
  _listSelect.Reset();
  _listButton.Reset();
}

void SettingsContent::OnSavedGameSelectedFromScrollableList(SavedGamesList& list, int index) {
  // Dropped first, so a second tap while the list closes cannot start another sync.
  StopListeningToList();
  // An index outside the games keeps the earlier selection. The sync below runs either way.
  if (index >= 0 && index < static_cast<int>(allSavedGames.size()))
    selectedSavedGame = allSavedGames[static_cast<size_t>(index)];
  if (PlayerInfoController* player = PlayerInfoController::Controller) {
    AwaitCloud();
    player->LoadSave();
  }
  list.Hide();
  // `list` refers to the same node as this pointer, so the pointer is cleared only after Hide. The
  // empty pointer then tells the other methods that no list is open.
  savedGamesList = nullptr;
}

void SettingsContent::ConfirmDeleteAll() {
  // One tap would wipe every device's progress: the player says so twice.
  std::weak_ptr<bool> alive = _alive;
  Services().GetOverlays().ShowAlert(
      Localized("saved_games_delete_all"), Localized("saved_games_delete_confirm"),
      Localized("default_cancel"), Localized("saved_games_delete_all"), [this, alive] {
        // The alert can outlast both the content and the list. `alive` is tested first because
        // `savedGamesList` is itself a member and cannot be read once the content is gone.
        if (!alive.expired() && savedGamesList) DeleteAllProgress(*savedGamesList);
      });
}

void SettingsContent::DeleteAllProgress(SavedGamesList& list) {
  StopListeningToList();
  // Goes through the games of the last fetch, so the vector may be cleared only after this loop.
  for (const SavedGameRef& game : allSavedGames) CloudSaves::Shared().Delete(game);
  allSavedGames.clear();
  selectedSavedGame.reset();
  list.Hide();
  savedGamesList = nullptr;
  if (PlayerInfoController* player = PlayerInfoController::Controller) {
    // The player's own record is reset as well, after the cloud copies were asked to go. Fresh
    // save data is made only when the reset left none.
    player->ResetPlayerData();
    // A new player's worlds, as the start-up makes them.
    if (!player->HasSaveData()) player->InitSaveData();
  }
  // The reset may have changed the settings, so the switches and the account line are read again.
  Refresh();
}

}  // namespace zk
