// A world's page of the map.
#include "screens/world_map_controller.h"

#include <algorithm>

#include "board/board_sounds.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/scene/tween.h"
#include "platform/ui/scroll_view.h"
#include "scenery/qvx_utils.h"
#include "screens/animated_scroll_content.h"
#include "screens/level_icon.h"
#include "screens/screen_art.h"
#include "screens/screen_helpers.h"

namespace zk {

namespace {
// The colour with its HSV value lowered by `value`, alpha 1.
Color DarkColor(Color c, float value) {
  HSV hsv = QVX_Utils::ToHSV(c);
  // The floor keeps a colour already darker than the step valid: a value of 0.05 lowered by 0.1
  // becomes 0 instead of negative.
  hsv.v = std::max(0.f, hsv.v - value);
  return QVX_Utils::FromHSV(hsv, 1);
}
}  // namespace

// Works in the row's own coordinates, with x centred on 0: icon 0 lands at (0 - 2) * 184 = -368
// and icon 4 at 368.
Vec2 WorldMapcontroller::IconPosition(int i) {
  // Rows of kColumns, left to right then right to left; y within the row is 0.
  int row = i / kColumns;
  int col = i % kColumns;
  // Mirroring odd rows puts icon 5 in column 4, straight below icon 4, so the path never has to
  // jump back across the list.
  if (row % 2 == 1) col = kColumns - 1 - col;
  return {(static_cast<float>(col) - (kColumns - 1) * 0.5f) * kStep, 0};
}

WorldMapcontroller::WorldMapcontroller(int worldIndex, int levels, Vec2 listSize, Vec2 listCenter,
                                       std::string name)
    : Node(std::move(name)), _world(worldIndex) {
  audioSource = std::make_unique<AudioSource>();
  levelsClip = BoardSounds::SlotShow();
  // Decoration: a large rune circle in the world's colour, sparkles in its detail colour.
  auto* rune = AddChild<Sprite>("WorldImage", screen_art::RuneCircle());
  rune->localPosition = {0, listCenter.y, 0};
  rune->localScale = {1.55f, 1.55f, 1};
  rune->color = Color(1, 1, 1, 0.12f);
  worldImages.push_back(rune);
  auto* sparkles = AddChild<Sprite>("DetailImage", screen_art::Sparkles(worldIndex + 7));
  sparkles->localPosition = {0, listCenter.y, 0};
  sparkles->color = Color(1, 1, 1, 0.35f);
  detailImages.push_back(sparkles);

  lockImage = AddChild<Sprite>("Lock", screen_art::Padlock());
  lockImage->localPosition = {0, listCenter.y, 0};
  lockImage->localScale = {4, 4, 1};
  lockImage->SetActive(false);

  scrollContent = AddChild<AnimatedScrollContent>();
  list = scrollContent->content->AddChild<ScrollList>("Levels", listSize);
  list->localPosition = {listCenter.x, listCenter.y, 0};
  list->paddingTop = 60;
  list->paddingBottom = 80;
  // Rounds up so a part-filled row is still made: 12 levels give (12 + 4) / 5 = 3 rows, the third
  // holding icons 10 and 11.
  const int rows = (levels + kColumns - 1) / kColumns;
  int next = 0;
  for (int r = 0; r < rows; ++r) {
    Node* row = list->AddItem<Node>(kStep, "Row" + std::to_string(r));
    const int first = next;
    const int last = std::min(levels, first + kColumns);
    // Links first, under the icons: along the row, and from the row's end down to the next.
    for (int i = first; i < last && i + 1 < levels; ++i) {
      Vec2 a = IconPosition(i);
      // A row's last icon links to a point one row height lower at the same x, which is where the
      // mirrored next row begins.
      Vec2 b = i + 1 < last ? IconPosition(i + 1) : Vec2(a.x, -kStep);
      auto* line =
          row->AddChild<Shape>("Line", ShapeDesc::Segment(a, b, 0, LineCap::Round), Color::White());
      line->SetActive(false);
      lines.push_back(line);
    }
    for (int i = first; i < last; ++i) {
      auto* icon = row->AddChild<LevelIcon>("LevelIcon" + std::to_string(i));
      Vec2 p = IconPosition(i);
      icon->localPosition = {p.x, p.y, 0};
      // The page keeps ownership and the icons share the raw pointer, so audioSource has to exist
      // before this loop runs.
      icon->audioSource = audioSource.get();
      icon->OnClick.Subscribe([this](LevelIcon* ic, int index) { OnClickLevel.Raise(ic, index); });
      levelIcons.push_back(icon);
    }
    next = last;
  }
}

void WorldMapcontroller::Setup(Color mainColor, Color secColor, Color detailColor,
                               Color contrastColor) {
  for (size_t i = 0; i < levelIcons.size(); ++i)
    levelIcons[i]->Setup(secColor, contrastColor, mainColor, static_cast<int>(i));
  // Each sprite keeps its own alpha, so the faint 0.12 and 0.35 set in the constructor survive any
  // number of recolourings.
  for (Sprite* s : worldImages) s->color = mainColor.WithAlpha(s->color.a);
  for (Sprite* s : detailImages) s->color = detailColor.WithAlpha(s->color.a);
  Color line = DarkColor(secColor, 0.1f);
  for (Shape* l : lines) l->color = line;
  lockImage->color = secColor;
}

void WorldMapcontroller::ApplyProgress(int solved, bool unlocked) {
  lockImage->SetActive(!unlocked);
  if (!unlocked) {
    for (LevelIcon* icon : levelIcons) icon->Lock();
    SetupLines(0);
    return;
  }
  // With 12 solved, icons 0 to 11 complete, icon 12 opens and the rest lock. When solved equals
  // the level count, no icon matches and all of them complete.
  for (LevelIcon* icon : levelIcons) {
    if (icon->GetIndex() < solved) {
      icon->Complete();
    } else if (icon->GetIndex() == solved) {
      icon->Unlock();
      icon->Highlight();
    } else {
      icon->Lock();
    }
  }
  SetupLines(solved + 1);
  // The open level starts in sight.
  int row = solved / kColumns;
  // With 12 solved this aims at row 2, less the top padding and one further row step. The bound
  // matters when a world is finished: 40 of 40 gives row 8 of 8 rows, which does not exist, so the
  // list stays put.
  if (list && row < static_cast<int>(list->ItemCount()))
    list->ScrollTo(list->ItemTop(static_cast<size_t>(row)) - list->paddingTop - kStep, false);
}

// Takes a count of reachable levels, one more than the links between them: 4 enables links 0 to 2,
// and 0 enables none. Zero thickness leaves the widening to ShowLines, which reads the count from
// _lastLevel.
void WorldMapcontroller::SetupLines(int lastUnlockLevel) {
  _lastLevel = lastUnlockLevel;
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i]->desc.thickness = 0;
    lines[i]->SetActive(static_cast<int>(i) < lastUnlockLevel - 1);
  }
}

void WorldMapcontroller::ShowLines() {
  for (size_t i = 0; i < lines.size(); ++i) {
    Shape* l = lines[i];
    if (static_cast<int>(i) >= _lastLevel - 1) continue;
    l->SetActive(true);
    // Starting from 0 explicitly makes a repeated reveal grow again, since HideLines deactivates
    // the links but leaves their thickness as it was.
    tween::To<float>(
        l, [l] { return l->desc.thickness; }, [l](float t) { l->desc.thickness = t; }, kLineWidth,
        kLineSeconds)
        ->SetFrom(0.f);
  }
}

void WorldMapcontroller::HideLines() {
  for (Shape* l : lines) l->SetActive(false);
}

void WorldMapcontroller::ShowLevels(float delay) {
  // A reveal still running is stopped first, so two never step through the same icons at once.
  if (_reveal) StopRoutine(_reveal);
  _reveal = StartRoutine(Reveal(delay));
}

Routine WorldMapcontroller::Reveal(float delay) {
  // Spreads the icons over a quarter of a second in total, whatever their number; the empty case
  // avoids dividing by zero.
  const float timeBetween =
      levelIcons.empty() ? 0.f : 0.5f / (2.f * static_cast<float>(levelIcons.size()));
  co_await WaitForSeconds(delay);
  PlayShowLevelsFX();
  // Icons a frame apart would be one per frame: show those due within a frame together.
  float due = 0;
  for (LevelIcon* icon : levelIcons) {
    icon->Show();
    due += timeBetween;
    // With 40 icons the gap is 0.00625 s, so three add up to 0.01875 s before the routine waits
    // once for that sum.
    if (due >= 1 / 60.f) {
      co_await WaitForSeconds(due);
      due = 0;
    }
  }
  co_await WaitForSeconds(delay * 0.5f);
  ShowLines();
  _reveal = 0;
}

void WorldMapcontroller::HideLevels() {
  // Without this stop, a pending reveal would go on showing icons and links after the page was
  // hidden.
  if (_reveal) StopRoutine(_reveal);
  _reveal = 0;
  HideLines();
  for (LevelIcon* icon : levelIcons) icon->Hide();
}

void WorldMapcontroller::PlayShowLevelsFX() {
  screens::PlayClip(audioSource.get(), levelsClip);
}

}  // namespace zk
