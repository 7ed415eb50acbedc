// The editor's entry button: its drawing and the way into the editor.
#include "editor/editor_entry.h"

#include "editor/editor_grid_cell.h"
#include "editor/editor_widgets.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "services/overlays.h"
#include "services/screen_services.h"

namespace zk {

namespace {

// A small board of four cells, one painted, with a pencil across it.
std::shared_ptr<const Picture> EditorIcon(Color paint) {
  auto p = std::make_shared<Picture>();
  const Color cell = Color::White().WithAlpha(0.85f);
  p->AddRect({-13, 13}, {22, 22}, 5, cell);
  p->AddRect({13, 13}, {22, 22}, 5, paint);
  p->AddRect({-13, -13}, {22, 22}, 5, cell);
  p->AddRect({13, -13}, {22, 22}, 5, cell);
  // The pencil: a body from the upper right to a point at the lower left.
  p->AddLine({30, 30}, {2, 2}, 11, EditorGridCell::kFigureTint, LineCap::Butt);
  // The base of this triangle runs from (-2, 6) to (6, -2), about 11.3 long and centred on (2, 2),
  // where the 11 wide body ends. The flat Butt cap therefore meets it without a step.
  p->AddPolygon({{-2, 6}, {6, -2}, {-6, -6}}, Color::FromHex(0xF2D3A0));
  // A short stroke square to the body and centred on its upper end (30, 30): the pencil's coloured
  // end, in the same paint as the painted cell.
  p->AddLine({26, 34}, {34, 26}, 11, paint, LineCap::Butt);
  return p;
}

}  // namespace

EditorEntryButton::EditorEntryButton(std::string from, SceneType back,
                                     const ScreenServices& services)
    : Button("EditorEntryButton"), fromScene(std::move(from)), backTo(back), services(services) {
  const EditorStyle style = EditorStyle::From(services.palette);
  // Radius 65 for a 110 face, so the press area just covers the border, whose radius is (110 + 16)
  // / 2 = 63.
  SetCircle(kSize * 0.5f + 10);
  cooldownSeconds = 1;
  AddChild<zk::Shape>("Border", ShapeDesc::Circle(kSize + 16), style.soft);
  AddChild<zk::Shape>("Face", ShapeDesc::Circle(kSize), style.dark);
  AddChild<Sprite>("Icon", EditorIcon(style.accent))->localPosition = {0, 4, 0};
  caption = AddChild<Label>("Caption", "editor", 26);
  caption->color = Color::White().WithAlpha(0.7f);
  caption->localPosition = {0, -kSize * 0.5f - 32, 0};
  OnClick.Subscribe([this] { OpenEditor(); });
}

// Records the way back and starts closing the circle at once; the scene itself changes later, in
// OpenLater, when the returned delay has passed.
void EditorEntryButton::OpenEditor() {
  // A second press during the transition would start a second OpenLater and replace the scene
  // twice.
  if (_opening) return;
  _opening = true;
  services.GetSession().editorReturn = backTo;
  const Viewport vp = Host::CurrentViewport();
  // Local (0, 0) is the button's centre, so the circle closes on the button wherever it was
  // placed.
  const float delay = services.GetOverlays().TransitionCanvasFadeIn(
      Color::Black(), CanvasLocalToScreen(*this, vp).Apply({0, 0}), 0);
  StartRoutine(OpenLater(delay));
}

Routine EditorEntryButton::OpenLater(float delay) {
  co_await WaitForSeconds(delay);
  services.ReplaceScene(SceneType::Editor, fromScene, 0);
  // Frees the latch so that this button, if it is still in use, can open the editor again.
  _opening = false;
}

EditorEntryButton* AddEditorEntry(Node* canvas, Vec2 position, const std::string& fromScene,
                                  SceneType backTo, const ScreenServices& services) {
  auto* b = canvas->AddChild<EditorEntryButton>(fromScene, backTo, services);
  b->localPosition = {position.x, position.y, 0};
  return b;
}

std::function<Node*(Node& canvas, Vec2 position)> PlayScreenEditorEntry(
    const ScreenServices& services) {
  // The lambda keeps a reference to `services`, as does the button it makes, so `services` must
  // outlive both.
  return [&services](Node& canvas, Vec2 position) -> Node* {
    return AddEditorEntry(&canvas, position, SceneInfo::Name(SceneType::Gameplay),
                          SceneType::Gameplay, services);
  };
}

}  // namespace zk
