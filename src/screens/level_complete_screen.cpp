// The level complete screen's layout and the demon's kill animation.
#include "screens/level_complete_screen.h"

#include <algorithm>

#include "app/game_controller.h"
#include "catalogue/level_manager.h"
#include "characters/demon_big.h"
#include "characters/sword_fx.h"
#include "level/world_index.h"
#include "platform/draw/canvas.h"
#include "platform/draw/particles.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/host/viewport_layout.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "platform/ui/focus_group.h"
#include "scenery/infinite_bkg.h"
#include "screens/level_complete_controller.h"
#include "tutorial/zirka_speech_panel.h"

namespace zk {

namespace {

// Builds the node tree of the level complete screen and hands its parts to the controller that
// plays the scene. Build takes the colours from the session's game controller, or from fallbacks
// when there is none, then adds the background, a canvas of actors and finally the controller,
// whose pointers it fills in. The helpers above it draw the cracks, give an animator its kill
// state and set up the burst. The plain and the cracked demon get the same kill state, so the two
// stay matched when both are played. The cracked twin, its lines, the burst and the flash start
// inactive.
constexpr int kBackgroundOrder = -1000;

// Cracks running out from where the blade went in (the demon's head), in the dark colour with
// a light edge, in the demon's local pixels.
std::shared_ptr<const Picture> CrackLinesPicture(Color dark) {
  auto p = std::make_shared<Picture>();
  const std::vector<std::vector<Vec2>> cracks = {
      {{0, 170}, {-30, 150}, {-46, 164}, {-82, 140}},
      {{0, 170}, {34, 148}, {52, 160}, {90, 132}},
      {{0, 170}, {-10, 132}, {6, 112}},
      {{-46, 164}, {-60, 196}},
      {{52, 160}, {70, 190}},
  };
  for (const auto& c : cracks) {
    std::vector<Vec2> shine;
    // The light edge is the same line shifted 3 right and 3 down: {0, 170} becomes {3, 167}. At
    // width 6 under a dark line of width 5, it shows along one side.
    for (Vec2 v : c) shine.push_back(v + Vec2{3, -3});
    p->AddPolyline(shine, 6, Color(1, 1, 1, 0.3f));
  }
  // A second pass, after the light lines are in, so that no crack's light edge crosses another's
  // dark line where they branch, as at {-46, 164}.
  for (const auto& c : cracks) p->AddPolyline(c, 5, dark);
  return p;
}

// "DemonContent_Kill": the demon trembles, swells and is gone by the time the burst comes.
void AddKillState(Animator& animator, Node& content, DemonBig& demon) {
  Node* c = &content;
  DemonBig* d = &demon;
  constexpr float kPop = LevelCompleteController::kKillFXDelay;
  // The lambda runs when the state is entered, so it holds plain pointers to the content and the
  // demon; both must live as long as the animator, which Build makes a child of that same content
  // node.
  animator.AddState(LevelCompleteController::KillState, LevelCompleteScreen::kKillLength, [c, d] {
    tween::ShakePosition(c, kPop, 16, 40, 90, false, false);
    tween::ScaleTo(c, Vec3{1.06f, 1.06f, 1}, kPop)->SetEase(Ease::InQuad);
    // The pop begins 0.05 s before kPop and lasts 0.15 s, so growth and fade both end 0.1 s after
    // kPop. kKillLength has to cover that whole span.
    tween::DelayedCall(c, kPop - 0.05f, [c, d] {
      tween::ScaleTo(c, Vec3{1.3f, 1.3f, 1}, 0.15f);
      // The demon offers a setter for its alpha but no value is read back here: the getter is a
      // constant 1 and SetFrom pins the start, so each run fades from fully opaque to 0.
      tween::To<float>(
          d, [] { return 1.f; }, [d](float a) { d->ManageAlpha(a); }, 0.f, 0.15f)
          ->SetFrom(1.f);
    });
  });
}

ParticleSystem* AddKillBurst(Node& parent, Color main, Color second) {
  auto* burst = parent.AddChild<ParticleSystem>("DemonKillFX");
  burst->burstCount = 140;
  burst->duration = 0.1f;
  burst->lifetimeMin = 0.7f;
  burst->lifetimeMax = 1.4f;
  burst->speedMin = 250;
  burst->speedMax = 1100;
  // The canvas has y pointing up, so the negative y pulls the squares down after they fly out.
  burst->gravity = {0, -900};
  burst->emitRadius = 120;
  burst->sizeMin = 14;
  burst->sizeMax = 40;
  burst->sizeOverLifetime = {{0.f, 1.f}, {1.f, 0.2f}};
  burst->rotationSpeedMin = -360;
  burst->rotationSpeedMax = 360;
  burst->shape = ParticleShape::Square;
  burst->startColor = Color::White();
  burst->colorOverLifetime = ColorGradient::Fade(main, second);
  // Left inactive, so building the screen does not set the burst off; it has to be activated at
  // the kill.
  burst->SetActive(false);
  return burst;
}

}  // namespace

std::unique_ptr<Node> LevelCompleteScreen::Build() {
  auto root = std::make_unique<Node>(LevelCompleteController::SceneName);
  GameController* gc = GameController::Controller;
  // The clamp keeps the index within the sin worlds, so a session on some other world still gets a
  // demon: an index past the end takes the last one. Without a game controller the screen is built
  // for world 0.
  const int world = gc ? std::clamp(gc->worldIndex, 0, kSinWorldCount - 1) : 0;
  const Color main = gc ? gc->demonColors[static_cast<size_t>(world)] : Color::White();
  const Color dark = gc ? gc->darkColor : Color(0, 0.07f, 0.17f, 1);
  // Without a host the reference height stands in, so the tree can be built with no window.
  const float canvasHeight =
      Host::Current() ? Host::Current()->GetViewport().CanvasHeight() : kReferenceHeight;

  auto* bkg = root->AddChild<InfiniteBkg>();
  bkg->sortingOrder = kBackgroundOrder;

  auto* canvas = root->AddChild<Canvas>("LevelCompleteCanvas", 10);
  auto* progress = canvas->AddChild<Label>("ProgressLabel", "", kProgressSize);
  progress->bold = true;
  progress->localPosition = {0, canvasHeight * 0.5f - kProgressBelowTop, 0};

  // The demon and its cracked twin in the same place; the twin shows through the crack mask
  // once the sword has struck.
  auto* demonContent = canvas->AddChild<Node>("DemonContent");
  // The content node, not the demon, carries the position, because the kill state shakes and
  // scales this node.
  demonContent->localPosition = {0, kDemonY, 0};
  auto* demon = demonContent->AddChild<DemonBig>(world, false, kDemonHeight, "Demon");
  auto* demonAnim = demonContent->AddChild<Animator>("DemonContentAnim");
  AddKillState(*demonAnim, *demonContent, *demon);

  // The mask stays at the canvas origin and the content inside it takes the offset, so the twin
  // lands exactly on the plain demon.
  auto* crackedMask = canvas->AddChild<Node>("CrackedMask");
  auto* crackedContent = crackedMask->AddChild<Node>("CrackedDemonContent");
  crackedContent->localPosition = {0, kDemonY, 0};
  auto* cracked = crackedContent->AddChild<DemonBig>(world, true, kDemonHeight, "CrackedDemon");
  auto* crackedAnim = crackedContent->AddChild<Animator>("CrackedDemonContentAnim");
  AddKillState(*crackedAnim, *crackedContent, *cracked);
  // The lines hang on the twin's content node, so they shake and swell together with it.
  auto* crackedLines = crackedContent->AddChild<Sprite>("CrackedLines", CrackLinesPicture(dark));
  crackedMask->SetActive(false);
  crackedLines->SetActive(false);

  auto* sword = canvas->AddChild<SwordCompleteFX>();
  sword->localPosition = {0, kSwordEntryY, 0};

  auto* burst = AddKillBurst(*canvas, main, Color::White());
  // Canvas y 230, between the demon's centre at 170 and the blade's entry at 340; the flash below
  // copies this position, so it must be set first.
  burst->localPosition = {0, kDemonY + 60, 0};

  auto* flash =
      canvas->AddChild<Shape>("KillFlash", ShapeDesc::RingShape(520, 26), Color(1, 1, 1, 0.9f));
  flash->localPosition = burst->localPosition;
  flash->SetActive(false);

  auto* panel = canvas->AddChild<ZirkaSpeechPanel>();
  panel->localPosition = {0, -canvasHeight * 0.5f + kPanelAboveBottom, 0};

  // The controller comes after the nodes it points to. These are plain pointers into the same
  // tree, so they hold as long as the root does.
  auto* c = root->AddChild<LevelCompleteController>();
  c->AddChild<SFXOnOffController>();
  c->infiniteBkg = bkg;
  c->speechPanel = panel;
  c->swordFX = sword;
  c->currentDemon = demon;
  c->currentCrackedDemon = cracked;
  c->crackedMask = crackedMask;
  c->crackedLines = crackedLines;
  c->progressLabel = progress;
  c->demonContentAnim = demonAnim;
  c->crackedDemonContentAnim = crackedAnim;
  c->demonKillFX = burst;
  c->killFlash = flash;
  // The progress keeps to the canvas's top edge and the speech panel to its foot.
  canvas->AddChild<ViewportLayout>([progress, panel](const Viewport& vp) {
    // These two formulas repeat the ones used above for the first layout and must change with
    // them. For a canvas 2000 tall the progress sits at 850 and the panel at -650.
    progress->localPosition.y = vp.CanvasHeight() * 0.5f - kProgressBelowTop;
    panel->localPosition.y = -vp.CanvasHeight() * 0.5f + kPanelAboveBottom;
  });
  root->AddChild<FocusGroup>();
  return root;
}

LevelCompleteController* LevelCompleteScreen::ControllerOf(Node& screenRoot) {
  // Depends on the controller keeping the node name "LevelCompleteController"; the cast gives
  // nullptr when the node found is of another type.
  return dynamic_cast<LevelCompleteController*>(screenRoot.Find("LevelCompleteController"));
}

}  // namespace zk
