// The map's layout: background, demons behind the pages, the leading page with the worlds at
// a glance, the settings page, one page per world, the header and the page dots.
#include <algorithm>

#include "app/game_controller.h"
#include "catalogue/level_manager.h"
#include "characters/demon_big.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/viewport_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/paged_view.h"
#include "progress/player_info_controller.h"
#include "scenery/art/boss_art.h"
#include "scenery/bkg_content.h"
#include "screens/animated_scroll_content.h"
#include "screens/dot_pagination.h"
#include "screens/map_controller.h"
#include "screens/screen_art.h"
#include "screens/screen_helpers.h"
#include "screens/settings_content.h"
#include "screens/world_map_controller.h"
#include "text/text_format.h"

namespace zk {

namespace {

// Lays out the map scene and wires it to a MapController. Build picks the start world, adds the
// background and the demons, then the pager with its pages, and last the header and the dots. The
// demons are children of the canvas, not of the pages, so they stay in place and the controller
// fades them as pages move. Page order is part of the contract: leading page 0, settings page 1,
// then the worlds from WorldStartIndex. Positions depend on the canvas height, and a
// ViewportLayout works them out again when it is called with a viewport.
constexpr float kDotsStrip = 520;

// The leading page: the game's name and every world's head with its share solved.
void BuildLeadingPage(Node& page, MapController& map) {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  LevelManager* levels = LevelManager::Manager;
  map.titleImage = page.AddChild<Label>("Title", "ZIRKA", 170);
  map.titleImage->bold = true;
  map.titleImage->localPosition = {0, 430, 0};
  if (gc) map.titleImage->color = gc->demonColors[kDailyWorldIndex];
  for (int w = 0; w < MapController::kWorlds; ++w) {
    Node* cell = page.AddChild<Node>("World" + std::to_string(w));
    // Two rows of three: w % 3 gives x of -320, 0 or 320, and worlds 3 to 5 go to the lower row.
    // World 4 lands at {0, -300}.
    cell->localPosition = {(static_cast<float>(w % 3) - 1) * 320, w < 3 ? 80.f : -300.f, 0};
    Color c = gc ? gc->demonColors[static_cast<size_t>(w)] : Color::White();
    cell->AddChild<Shape>("Disc", ShapeDesc::Circle(220), gc ? gc->darkColor : Color::Black());
    ShapeDesc ring = ShapeDesc::RingShape(220, 8);
    cell->AddChild<Shape>("Ring", ring, c);
    art::BossHeadArt head = art::BossHead(w);
    Rect b = head.main->Bounds();
    // Fits the longer side of the head to 150 inside the 220 disc: bounds of 300 by 200 give a
    // scale of 0.5.
    float s = 150 / std::max(b.w, b.h);
    Node* art = cell->AddChild<Node>("Head");
    art->localScale = {s, s, 1};
    // The picture's bounds need not be centred on its origin, so the scaled centre is taken off: a
    // centre at {10, 20} with scale 0.5 moves the node by {-5, -10}.
    art->localPosition = {-b.Center().x * s, -b.Center().y * s, 0};
    // Main part and face share one parent, so they keep their fit to each other; only the main
    // part takes the world's colour.
    art->AddChild<Sprite>("main", head.main)->color = c;
    art->AddChild<Sprite>("face", head.face);
    bool open = player && player->IsUnlockWorld(w);
    int total = levels ? levels->GetLevelsPerWorld(w) : 0;
    // A world with no levels, or no player info, gives 0 and avoids a division by zero. 25 solved
    // of 40 gives 62.5, shown as "62.5%".
    float share = total > 0 && player ? static_cast<float>(player->GetLevel(w)) / total * 100 : 0.f;
    auto* label = cell->AddChild<Label>("Share", open ? Format("{0:0.#}%", share) : "", 50);
    label->bold = true;
    label->localPosition = {0, -160, 0};
    // The padlock takes the place of the share, whose label is left empty for a locked world.
    if (!open) {
      auto* lock = cell->AddChild<Sprite>("Lock", screen_art::Padlock());
      lock->localPosition = {0, -166, 0};
      lock->color = c;
    }
  }
  auto* hint = page.AddChild<Sprite>("Swipe", screen_art::BackArrow());
  hint->localPosition = {0, -640, 0};
  // The back arrow turned half round, so that it points the way forward through the pages.
  hint->localRotation = 180;
  hint->color = Color(1, 1, 1, 0.5f);
}

// The settings page: the settings screen's own controls, unfolding when the page is reached.
void BuildSettingsPage(Node& page, MapController& map) {
  map.settingsContent = page.AddChild<AnimatedScrollContent>("SettingsContent");
  // Children go on the inner content node, not on the AnimatedScrollContent itself, so that they
  // unfold with it.
  Node* panel = map.settingsContent->content;
  const float top = MapScreen::kListTop, bottom = MapScreen::kListBottom;
  auto* title = panel->AddChild<Label>("Title", Localize("settings_title"), 72);
  title->bold = true;
  title->localPosition = {0, top + 40, 0};
  // The content is made for a whole screen: here it is shown a little smaller, below the title.
  auto* content = panel->AddChild<SettingsContent>();
  const float room = top - bottom + 60;
  // Shrinks but never enlarges. The room is 250 + 800 + 60 = 1110, so content 1480 tall would be
  // shown at 0.75.
  const float scale = std::min(1.f, room / SettingsContent::Size.y);
  content->localScale = {scale, scale, 1};
  // Centred between 40 below the list's top and its bottom: (210 - 800) / 2 = -295, which leaves
  // the title clear at 290.
  content->localPosition = {0, (top - 40 + bottom) * 0.5f, 0};
}

}  // namespace

std::unique_ptr<Node> MapScreen::Build() {
  GameController* gc = GameController::Controller;
  auto root = std::make_unique<Node>(MapController::SceneName);
  auto* c = root->AddChild<MapController>();
  // The map expects a map world; anything else shows world 0.
  int start = gc ? gc->worldIndex : 0;
  if (start < 0 || start >= MapController::kWorlds) start = 0;
  c->SetStartWorld(start);
  if (gc) {
    // Copied before the controller's Start, which reads the colours for the dots, demons and
    // pages. With no game controller they keep their defaults, and Start returns early.
    c->_colors = gc->demonColors;
    c->_demonNames = gc->demonNames;
  }

  auto* canvas = root->AddChild<Canvas>("MapCanvas", 10);
  const Viewport vp = screens::CurrentViewport();
  // A canvas shorter than the reference is laid out at the reference height, so extra is never
  // negative. One 200 taller gives an extra of 100, the gain at each end.
  const float height = std::max(kReferenceHeight, vp.CanvasHeight());
  const float extra = (height - kReferenceHeight) * 0.5f;
  c->bkgImage = canvas->AddChild<Shape>(
      "Bkg", ShapeDesc::RoundedRect({kReferenceWidth + 4, height + 4}, 0), Color::Black());
  c->bkgContent = canvas->AddChild<BkgContent>();
  for (int i = 0; i < 4; ++i) {
    auto* rune = c->bkgContent->AddChild<Sprite>("Rune", screen_art::RuneCircle());
    // The runes stand 2400 apart, at x 2600, 5000, 7400 and 9800, alternately high and low. The
    // first is well off to the right, as the background content follows the pager's scroll.
    rune->localPosition = {static_cast<float>(i) * 2400 + 2600, i % 2 == 0 ? 420.f : -520.f, 0};
    rune->localScale = {1.3f, 1.3f, 1};
    rune->color = Color(1, 1, 1, 0.22f);
    c->bkgContent->images.push_back(rune);
  }

  for (int w = 0; w < MapController::kWorlds; ++w) {
    auto* d = canvas->AddChild<DemonBig>(w, false, kDemonHeight);
    d->localPosition = {0, kDemonY + extra, 0};
    // Pushed in world order, since the controller pairs demon i with colour i and page i +
    // WorldStartIndex.
    c->demons.push_back(d);
  }

  auto* pager = canvas->AddChild<PagedView>("ScrollSnap", Vec2{kReferenceWidth, height});
  // The same page that the controller's Start jumps to, so the two agree from the beginning.
  pager->startPage = start + MapController::WorldStartIndex;
  c->scrollSnap = pager;
  // These two calls must stay first and in this order: the controller treats page 1 as the
  // settings and counts worlds from page 2.
  BuildLeadingPage(*pager->AddPage<Node>("LeadingPage"), *c);
  BuildSettingsPage(*pager->AddPage<Node>("SettingsPage"), *c);
  // The list is 250 + 800 = 1050 tall and centred at -275. It does not take part in the later
  // relayout, so it keeps this size on a taller canvas.
  const Vec2 listSize{kReferenceWidth, kListTop - kListBottom};
  const Vec2 listCenter{0, (kListTop + kListBottom) * 0.5f};
  for (int w = 0; w < MapController::kWorlds; ++w) {
    // Without a level manager the page is made for 0 levels; the controller checks for an empty
    // icon list before it picks the focus.
    int levels = LevelManager::Manager ? LevelManager::Manager->GetLevelsPerWorld(w) : 0;
    c->worlds.push_back(pager->AddPage<WorldMapcontroller>(w, levels, listSize, listCenter,
                                                           "World" + std::to_string(w)));
  }

  // Header over the pages.
  auto back = screens::MakeRoundButton(*canvas, "BackButton", {-430, kHeaderY + extra},
                                       screen_art::BackArrow());
  c->backButton = back.button;
  back.button->isScreenBack = true;  // Backspace presses it
  c->heartImage = canvas->AddChild<Sprite>("Heart", screen_art::Heart());
  c->heartImage->localPosition = {0, kHeaderY + extra, 0};
  c->heartImage->localScale = {0.9f, 0.9f, 1};
  c->worldLabel = canvas->AddChild<Label>("WorldLabel", "", 84);
  c->worldLabel->bold = true;
  // Takes half of the extra height, so on a tall canvas the label stays between the demon, which
  // moves by the full amount, and the list, which does not move.
  c->worldLabel->localPosition = {0, kLabelY + extra * 0.5f, 0};

  // One dot per page, 2 + 6 = 8; the controller's Start supplies the same number of colours.
  c->pagination = canvas->AddChild<DotPagination>(
      MapController::WorldStartIndex + MapController::kWorlds, kDotsStrip);
  c->pagination->localPosition = {0, kDotsY - extra, 0};

  // The header keeps to the canvas's top edge and the dots to its foot, at every size.
  canvas->AddChild<ViewportLayout>([c, back = back.button](const Viewport& vp) {
    // The same formulas as in the first layout above, so a change to one has to be made in both.
    // The demons move with the header, and the pager changes its height but not its width.
    const float height = std::max(kReferenceHeight, vp.CanvasHeight());
    const float extra = (height - kReferenceHeight) * 0.5f;
    c->bkgImage->desc.size = {kReferenceWidth + 4, height + 4};
    for (DemonBig* d : c->demons) d->localPosition.y = kDemonY + extra;
    c->scrollSnap->size.y = height;
    back->localPosition.y = kHeaderY + extra;
    c->heartImage->localPosition.y = kHeaderY + extra;
    c->worldLabel->localPosition.y = kLabelY + extra * 0.5f;
    c->pagination->localPosition.y = kDotsY - extra;
  });

  MapController* controller = c;
  // The capture is a plain pointer; button and controller belong to the same tree under the root.
  back.button->OnClick.Subscribe([controller] { controller->SelectBack(); });
  // Set while the tree is being built, so the controller's Start finds it and can place the focus
  // on the next level.
  c->focus = root->AddChild<FocusGroup>();
  return root;
}

MapController* MapScreen::ControllerOf(Node& screenRoot) {
  // Relies on the controller's default node name, "MapController"; a node of another type gives
  // nullptr.
  return dynamic_cast<MapController*>(screenRoot.Find("MapController"));
}

}  // namespace zk
