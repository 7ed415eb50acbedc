// The map: pages from the player's progress, page changes, demon fading and level choice.
#include "screens/map_controller.h"

#include <algorithm>
#include <cmath>

#include "app/game_controller.h"
#include "characters/demon_big.h"
#include "flow/scene_info.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/paged_view.h"
#include "progress/player_info_controller.h"
#include "scenery/bkg_content.h"
#include "screens/animated_scroll_content.h"
#include "screens/dot_pagination.h"
#include "screens/level_icon.h"
#include "screens/screen_helpers.h"
#include "screens/world_map_controller.h"
#include "text/text_format.h"

namespace zk {

// Runs the map: it fades the demons by how far their pages are from view, opens the page in view
// and leaves for another scene. A page change reaches the controller through the dots: the pager
// moves them, and their value change calls Handle_OnPageChanged, which starts the delayed reveal
// of an unlocked world and hides the others. Start sets up the first page itself with that path
// silenced. World w is page w + WorldStartIndex, and the worlds, demons and colours share the
// index w. Once _leaving is set, taps and Back do nothing more.
float OpacityCurve::Evaluate(float time) const {
  if (keys.empty()) return 1;
  if (time <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    // Keys must be in rising time order, as the first one at or past the time ends the segment.
    if (time <= keys[i].first) {
      const auto& [t0, v0] = keys[i - 1];
      const auto& [t1, v1] = keys[i];
      float u = t1 > t0 ? (time - t0) / (t1 - t0) : 1.f;
      // Smoothstep: flat at both ends and steepest in the middle. Between values 1 and 0, a
      // quarter of the way gives u = 0.15625 and so 0.84375, where a straight line would give
      // 0.75.
      u = u * u * (3 - 2 * u);
      return v0 + (v1 - v0) * u;
    }
  }
  return keys.back().second;
}

MapController::MapController(std::string name) : Node(std::move(name)) {}

void MapController::OnEnable() {
  if (scrollSnap)
    _pagerSub = scrollSnap->OnPageChanged.SubscribeScoped([this](int page) {
      if (pagination) pagination->SetPage(page);
    });
  if (pagination)
    _dotsSub = pagination->OnValueChanged.SubscribeScoped([this](int index) {
      // Start moves the dots before the page is ready to be handled, and does the handler's work
      // for the first page itself.
      if (_quietPages) return;
      // A tapped dot moves the view; a page the view reached only updates the page.
      if (scrollSnap && scrollSnap->CurrentPage() != index) scrollSnap->GoToPage(index);
      Handle_OnPageChanged(index);
    });
  // Dropping the old subscriptions first keeps a second enable from handling one tap twice. The
  // worlds must be in the list by now to be heard.
  _levelSubs.clear();
  for (WorldMapcontroller* w : worlds) {
    _levelSubs.push_back(w->OnClickLevel.SubscribeScoped(
        [this](LevelIcon* icon, int index) { Handle_OnClickLevel(icon, index); }));
  }
}

void MapController::OnDisable() {
  _pagerSub.Reset();
  _dotsSub.Reset();
  _levelSubs.clear();
}

void MapController::Start() {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (!gc) return;
  if (bkgImage) bkgImage->color = gc->darkColor;
  if (bkgContent) bkgContent->SetColor(gc->darkSoftColor);

  // Two white dots for the leading and settings pages, then the six worlds: eight in all, matching
  // the count MapScreen gives the pagination. A change to WorldStartIndex needs a change here.
  std::vector<Color> dots{Color::White(), Color::White()};
  for (int w = 0; w < kWorlds; ++w) dots.push_back(_colors[static_cast<size_t>(w)]);
  if (pagination) pagination->Setup(dots);

  for (size_t i = 0; i < demons.size(); ++i) demons[i]->SetupColor(_colors[i], gc->darkColor);
  for (size_t i = 0; i < worlds.size(); ++i) {
    worlds[i]->Setup(_colors[i], gc->demonSecColors[i], gc->demonMidColors[i], Color::White());
    const int w = static_cast<int>(i);
    // Without player info a world counts as locked, with no level solved.
    worlds[i]->ApplyProgress(player ? player->GetLevel(w) : 0, player && player->IsUnlockWorld(w));
  }
  _quietPages = true;
  // The view rests on the world's page from the first frame (the demons fade by it).
  if (scrollSnap) scrollSnap->GoToPage(_startWorld + WorldStartIndex, false);
  if (pagination) pagination->SetPage(_startWorld + WorldStartIndex);
  _quietPages = false;
  // The order matters: the jump to the page settles the displacements, this call sets the curve's
  // end, and then the alphas are worked out from both.
  ManageAnimationCurves();
  ManageDemonAlpha();
  if (bkgContent && scrollSnap) {
    Vec3 p = scrollSnap->content->localPosition;
    bkgContent->Follow({p.x, p.y});
  }

  // The heart starts in the world's colour but transparent, so the tween in ShowWorldLabel only
  // fades it in, with no shift of hue.
  if (heartImage) heartImage->color = _colors[static_cast<size_t>(_startWorld)].WithAlpha(0);
  ShowWorldLabel(_startWorld);
  StartShowWorld(worlds[static_cast<size_t>(_startWorld)]);
  if (focus) {
    // Keys start on the world's level to play next.
    const auto& icons = worlds[static_cast<size_t>(_startWorld)]->levelIcons;
    int next = player ? player->GetLevel(_startWorld) : 0;
    if (!icons.empty())
      focus->SetPreferred(
          icons[static_cast<size_t>(std::clamp(next, 0, static_cast<int>(icons.size()) - 1))]
              ->button);
  }

  Vec2 pos = screens::ScreenPositionOf(*demons[static_cast<size_t>(_startWorld)]);
  gc->TransitionCanvasFadeOut(pos, 0, 0);
}

void MapController::ManageAnimationCurves() {
  const float width = kReferenceWidth;  // the screen's width in the view's units
  // A demon is gone once its page is half a screen away. The key is stored in ten-thousandths of a
  // unit, as ManageDemonAlpha looks it up: a width of 1080 gives 0.054.
  if (function.keys.size() > 1) function.keys[1].first = width * 0.5f / 10000;
  if (functionLocks.keys.size() > 1) functionLocks.keys[1].first = width / 10000;
}

void MapController::ManageDemonAlpha() {
  if (!scrollSnap) return;
  for (size_t i = 0; i < demons.size(); ++i) {
    // The distance counts the same on both sides. With the curve ending at 0.054, a page 270 units
    // off gives 0.027, halfway, and an alpha of 0.5.
    float d = std::fabs(scrollSnap->PageDisplacement(static_cast<int>(i) + WorldStartIndex));
    demons[i]->ManageAlpha(function.Evaluate(d * 0.0001f));
  }
}

void MapController::Update(float /*dt*/) {
  // At rest nothing here moves, so the work is skipped; Start does the first placing, when no
  // scroll has happened yet.
  if (!scrollSnap || !scrollSnap->IsScrolling()) return;
  ManageDemonAlpha();
  if (bkgContent) {
    Vec3 p = scrollSnap->content->localPosition;
    bkgContent->Follow({p.x, p.y});
  }
}

void MapController::StartShowWorld(WorldMapcontroller* page) {
  if (!page) return;
  // At most one reveal waits at a time, so a page swiped past does not open late.
  if (_reveal) StopRoutine(_reveal);
  _reveal = StartRoutine(ShowWorld(page));
}

Routine MapController::ShowWorld(WorldMapcontroller* page) {
  co_await WaitForSeconds(kRevealWait);
  page->scrollContent->Show();
  page->ShowLevels(0.15f);
  // Marks the reveal as done, so IsRevealing turns false and no later call tries to stop a
  // finished routine.
  _reveal = 0;
}

void MapController::ShowWorldLabel(int world) {
  if (!worldLabel) return;
  const Color c = _colors[static_cast<size_t>(world)];
  if (focus) focus->SetColor(c);  // the focus in the page's colour
  // The name is lowered to form the text key and the translated result is raised for display: a
  // name "Abc" looks up "abc_name".
  worldLabel->text =
      ToUpperText(Localize(ToLowerText(_demonNames[static_cast<size_t>(world)]) + "_name"));
  worldLabel->color = c;
  if (heartImage) {
    tween::To(heartImage, &Sprite::color, c, kColorSeconds);
  }
}

void MapController::Handle_OnPageChanged(int index) {
  PlayerInfoController* player = PlayerInfoController::Controller;
  // Stopped before anything else, so that the page just left cannot unfold after it has been
  // hidden below.
  if (_reveal) StopRoutine(_reveal);
  _reveal = 0;
  // Page 4 is world 2; the leading and settings pages give -2 and -1, which match no world, so
  // each world page is hidden there.
  const int world = index - WorldStartIndex;
  for (size_t i = 0; i < worlds.size(); ++i) {
    WorldMapcontroller* page = worlds[i];
    // A locked world's page stays folded, though its name and colour are still shown further down.
    if (static_cast<int>(i) == world && player && player->IsUnlockWorld(world)) {
      StartShowWorld(page);
    } else {
      page->scrollContent->Hide();
      page->HideLevels();
    }
  }
  if (settingsContent) {
    if (index == 1) {
      settingsContent->Show();
    } else {
      settingsContent->Hide();
    }
  }
  if (index >= WorldStartIndex && world < kWorlds) {
    ShowWorldLabel(world);
  } else {
    if (heartImage) tween::To(heartImage, &Sprite::color, Color::Clear(), kColorSeconds);
    if (worldLabel) {
      worldLabel->text.clear();
      worldLabel->color = Color::Clear();
    }
  }
}

void MapController::Handle_OnClickLevel(LevelIcon* levelIcon, int index) {
  if (!GameController::Controller || !scrollSnap || _leaving) return;
  const int world = scrollSnap->CurrentPage() - WorldStartIndex;
  if (world < 0 || world >= kWorlds) return;
  // ChooseLevel fills in the scene and the delay; they are used only when it returns true, and
  // otherwise the map stays as it is.
  SceneType next;
  float delay = 0;
  if (screens::ChooseLevel(world, index, SceneName, levelIcon, next, delay))
    ReplaceScene(static_cast<int>(next), delay);
}

void MapController::SelectBack() {
  if (!GameController::Controller || _leaving) return;
  ReplaceScene(static_cast<int>(SceneType::Menu), screens::CloseCircleOn(backButton, 0));
}

void MapController::ReplaceScene(int sceneType, float delay) {
  // Set at once, before the delay runs, so a second tap during the wait cannot start another
  // change; scrolling stops for the same reason.
  _leaving = true;
  if (scrollSnap) scrollSnap->scrollEnabled = false;
  StartRoutine(screens::ReplaceSceneLater(static_cast<SceneType>(sceneType), SceneName, delay));
}

}  // namespace zk
