// The World screen's layout: scrolling background, header with back button, title and share
// solved, the world's demon, and the list the rows go in.
#include <algorithm>

#include "app/canvas_screen_helper.h"
#include "app/game_controller.h"
#include "characters/demon_big.h"
#include "level/world_index.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/host/viewport_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/scroll_view.h"
#include "scenery/infinite_bkg.h"
#include "screens/screen_art.h"
#include "screens/screen_helpers.h"
#include "screens/world_controller.h"

namespace zk {

std::unique_ptr<Node> WorldScreen::Build() {
  auto root = std::make_unique<Node>(WorldController::SceneName);
  auto* c = root->AddChild<WorldController>();
  c->audioSource = std::make_unique<AudioSource>();
  c->infiniteBkg = root->AddChild<InfiniteBkg>();
  c->infiniteBkg->sortingOrder = -1000;

  auto* canvas = root->AddChild<Canvas>("WorldCanvas", 10);

  // The world's demon sits under the header; the list scrolls below it to the screen's foot.
  GameController* gc = GameController::Controller;
  int world = gc ? std::clamp(gc->worldIndex, 0, kSinWorldCount - 1) : 0;
  // Only the world's own figure is made: the other five would never show.
  auto* demon = canvas->AddChild<DemonBig>(world, false, kDemonHeight);
  c->demons.push_back(demon);

  auto* list = canvas->AddChild<ScrollList>("LevelsList", Vec2{kReferenceWidth, 1000});
  list->paddingTop = kListPadding;
  list->paddingBottom = kListPadding + 120;
  c->scrollRect = list;
  c->contentPanel = list->content;
  c->content = list->content;

  auto back =
      screens::MakeRoundButton(*canvas, "BackButton", {-430, kHeaderY}, screen_art::BackArrow());
  c->backButton = back.button;
  back.button->isScreenBack = true;  // Backspace presses it
  c->titleLabel = canvas->AddChild<Label>("TitleLabel", "", 92);
  c->titleLabel->bold = true;
  c->progressLabel = canvas->AddChild<Label>("ProgressLabel", "", 60);
  c->progressLabel->bold = true;
  c->progressLabel->align = TextAlign::Right;

  // The header keeps to the canvas's top edge and the list reaches its foot, at every size.
  Button* backButton = back.button;
  Label* title = c->titleLabel;
  Label* progress = c->progressLabel;
  auto layout = [demon, list, backButton, title, progress](const Viewport& vp) {
    const float canvasHeight = vp.CanvasHeight();
    const float extra = std::max(0.f, (canvasHeight - kReferenceHeight) * 0.5f);
    demon->localPosition = {0, kDemonY + extra, 0};
    const float top = kListTop + extra;
    const float bottom = -canvasHeight * 0.5f;
    list->size = {kReferenceWidth, top - bottom};
    list->localPosition = {0, (top + bottom) * 0.5f, 0};
    list->ScrollTo(list->Offset());
    backButton->localPosition = {-430, kHeaderY + extra, 0};
    title->localPosition = {0, kHeaderY + extra, 0};
    progress->localPosition = {470, kHeaderY + extra, 0};
  };
  layout(Host::CurrentViewport());
  canvas->AddChild<ViewportLayout>(layout);

  WorldController* controller = c;
  back.button->OnClick.Subscribe([controller] { controller->SelectBack(); });
  c->focus = root->AddChild<FocusGroup>();
  return root;
}

WorldController* WorldScreen::ControllerOf(Node& screenRoot) {
  return dynamic_cast<WorldController*>(screenRoot.Find("WorldController"));
}

}  // namespace zk
