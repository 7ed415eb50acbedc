// The main menu's layout: decoration, title and heart, world buttons, the daily button and
// the top row of round buttons, with the menu's animation states.
#include <algorithm>

#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "play/hint_button.h"
#include "scenery/bkg_content.h"
#include "scenery/canvas_screen_helper.h"
#include "screens/event_button.h"
#include "screens/menu_controller.h"
#include "screens/screen_art.h"
#include "screens/screen_helpers.h"
#include "screens/world_button.h"

namespace zk {

namespace {

// Builds the menu's node tree, stores its parts in the MenuController's pointers and defines the
// animation states that the controller plays by name. The controller and the canvas are siblings
// under one root, and the title, buttons and animator sit in the Content group that the states
// fade. Build must fill the content, the animator and the list of sliding buttons before
// AddStates, which copies them into its callbacks. Settings, map and hints are connected here,
// while the controller subscribes to the world and daily buttons itself when enabled.
constexpr int kWorldButtons = 6;
constexpr float kTitleY = 548;
constexpr float kHeartY = 716;
constexpr float kTitleSize = 176;
constexpr float kSlide = 90;  // how far the buttons slide in when the menu shows

// Big faint rune circles and sparkles behind everything, recoloured by the menu.
void BuildDecoration(BkgContent& bkg) {
  struct Ring {
    Vec2 at;
    float scale, alpha, turn;
  };
  for (Ring r : {Ring{{-430, 640}, 1.1f, 0.35f, 8}, Ring{{470, -120}, 1.4f, 0.28f, -14},
                 Ring{{-380, -760}, 0.9f, 0.3f, 20}}) {
    auto* s = bkg.AddChild<Sprite>("Rune", screen_art::RuneCircle());
    s->localPosition = {r.at.x, r.at.y, 0};
    s->localScale = {r.scale, r.scale, 1};
    s->localRotation = r.turn;
    // White keeps the picture neutral for tinting, and the alpha sets how faint each ring is.
    s->color = Color(1, 1, 1, r.alpha);
    bkg.images.push_back(s);
  }
  for (int i = 0; i < 2; ++i) {
    auto* s = bkg.AddChild<Sprite>("Sparkles", screen_art::Sparkles(i + 1));
    // The two scatters are about 950 tall after scaling, so they cover roughly 895 to -55 and -5
    // to -955, meeting near the middle.
    s->localPosition = {0, i == 0 ? 420.f : -480.f, 0};
    s->localScale = {1.1f, 0.95f, 1};
    s->color = Color(1, 1, 1, 0.5f);
    bkg.images.push_back(s);
  }
}

// The list is captured by value, so buttons added to the caller's vector afterwards would not
// slide.
void AddStates(MenuController& menu, std::vector<Node*> sliding) {
  CanvasGroup* group = menu.content;
  Animator* anim = menu.animator;
  anim->AddState(MenuController::ShowState, MenuController::kShowSeconds, [group, sliding] {
    group->alpha = 0;
    tween::To(group, &CanvasGroup::alpha, 1.f, 0.35f);
    for (size_t i = 0; i < sliding.size(); ++i) {
      Node* n = sliding[i];
      Vec3 home = n->localPosition;
      // Home is x 0 and not the current x, because a replay may catch a button still displaced by
      // an earlier slide.
      home.x = 0;
      // Even entries start 90 to the left and odd ones 90 to the right.
      n->localPosition = home + Vec3{(i % 2 == 0 ? -1.f : 1.f) * kSlide, 0, 0};
      // Each button starts 0.03 s after the one before it; the seventh, the daily button, starts
      // at 0.18 s.
      tween::MoveTo(n, home, 0.4f)->SetDelay(0.03f * static_cast<float>(i)).SetEase(Ease::OutBack);
    }
  });
  // Sets the end values of the show state directly, so it gives the same picture whatever state
  // was left before.
  anim->AddState(MenuController::StaticState, 0, [group, sliding] {
    group->alpha = 1;
    for (Node* n : sliding) n->localPosition.x = 0;
  });
  // The fade takes 0.3 s of the state's 0.5 s, so the content is gone before SelectSettings
  // changes the scene.
  anim->AddState(MenuController::HideState, MenuController::kShowSeconds,
                 [group] { tween::To(group, &CanvasGroup::alpha, 0.f, 0.3f); });
}

}  // namespace

std::unique_ptr<Node> MenuScreen::Build(const ScreenServices& services) {
  auto root = std::make_unique<Node>(MenuController::SceneName);
  auto* canvas = root->AddChild<Canvas>("MenuCanvas", 10);
  auto* menu = root->AddChild<MenuController>();
  // The address is kept, so `services` must outlive the screen.
  menu->services = &services;
  menu->hintsOffer.services = &services;

  menu->bkgContent = canvas->AddChild<BkgContent>();
  BuildDecoration(*menu->bkgContent);

  menu->content = canvas->AddChild<CanvasGroup>("Content");
  Node* top = menu->content->AddChild<Node>("Top");

  menu->heartImage = top->AddChild<Sprite>("Heart", screen_art::Heart());
  menu->heartImage->localPosition = {0, kHeartY, 0};
  menu->heartImage->localScale = {1.25f, 1.25f, 1};
  menu->titleImage = top->AddChild<Label>("Title", GameValues::GameName, kTitleSize);
  menu->titleImage->bold = true;
  menu->titleImage->text = "ZIRKA";
  menu->titleImage->localPosition = {0, kTitleY, 0};

  std::vector<Node*> sliding;
  for (int w = 0; w < kWorldButtons; ++w) {
    auto* b = menu->content->AddChild<WorldButton>(w, "WorldButton" + std::to_string(w));
    // World 0 sits at 360 and each next one 176 lower, so world 5 is at -520, above the daily
    // button at -742.
    b->localPosition = {0, kFirstWorldY - kWorldStep * static_cast<float>(w), 0};
    // Buttons must be added in world order, since the controller takes the position in this list
    // as the world number.
    menu->worldButtons.push_back(b);
    sliding.push_back(b);
  }
  menu->dailyButton = menu->content->AddChild<EventButton>("DailyButton");
  menu->dailyButton->localPosition = {0, kDailyY, 0};
  sliding.push_back(menu->dailyButton);

  screens::RoundButton settings = screens::MakeRoundButton(*top, "SettingsButton", {-430, kTopRowY},
                                                           screen_art::Gear(), services.palette);
  menu->settingsButton = settings.button;
  screens::RoundButton map = screens::MakeRoundButton(*top, "MapButton", {-262, kTopRowY},
                                                      screen_art::MapIcon(), services.palette);
  menu->mapButton = map.button;
  auto* hint = top->AddChild<HintButton>();
  hint->localPosition = {430, kTopRowY, 0};
  hint->button->cooldownSeconds = 0.5f;
  menu->hintButton = hint;

  menu->animator = menu->content->AddChild<Animator>("Animator");
  AddStates(*menu, sliding);

  // Tall screens: the top row goes up to the screen's edge, the daily button down.
  auto* margins = canvas->AddChild<CanvasScreenHelper>();
  if (Host* host = Host::Current()) {
    // Half of the surplus height goes to each end: a canvas 200 taller than the reference gives
    // 100. Shorter canvases give 0, so the row is never pulled inwards.
    float extra = std::max(0.f, (host->GetViewport().CanvasHeight() - kReferenceHeight) * 0.5f);
    margins->marginTop = extra;
    margins->marginBottom = -extra;
  }
  margins->topObjects = {settings.button, map.button, hint};
  margins->bottomObjects = {};

  MenuController* c = menu;
  // The callbacks hold a plain pointer, which relies on the controller and these buttons living
  // under the same root.
  settings.button->OnClick.Subscribe([c] { c->SelectSettings(); });
  map.button->OnClick.Subscribe([c] { c->SelectMap(); });
  hint->button->OnClick.Subscribe([c] { c->SelectHints(); });
  // Keys start on the first world.
  root->AddChild<FocusGroup>()->SetPreferred(menu->worldButtons.front()->button);
  return root;
}

// Finds the controller by its default node name, so Build must not rename it. The result is null
// when no such node exists or it has another type.
MenuController* MenuScreen::ControllerOf(Node& screenRoot) {
  return dynamic_cast<MenuController*>(screenRoot.Find("MenuController"));
}

}  // namespace zk
