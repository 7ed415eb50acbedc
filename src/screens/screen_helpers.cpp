// Shared pieces of the menu screens.
#include "screens/screen_helpers.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/game_controller.h"
#include "app/scene_controller.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/ui/button.h"
#include "progress/player_info_controller.h"
#include "services/game_sounds.h"
#include "text/text_format.h"

namespace zk::screens {

// Holds what the menu screens share: finding a node's place on the screen, closing the transition
// circle there, changing scene after a delay, playing sounds and building common buttons and rows.
// A typical way out closes the circle, takes the time that returns and passes it to
// ReplaceSceneLater. Host and controllers are looked up at each call, with a fallback when they
// are absent.
Viewport CurrentViewport() {
  Host* host = Host::Current();
  return host ? host->GetViewport() : Viewport{};
}

Vec2 ScreenPositionOf(const Node& canvasNode) {
  return CanvasLocalToScreen(canvasNode, CurrentViewport()).Apply({0, 0});
}

// `from` is taken by value because the routine resumes after the caller's string may be gone. The
// scene controller is looked up after the wait for the same reason.
Routine ReplaceSceneLater(SceneType type, std::string from, float delay) {
  co_await WaitForSeconds(delay);
  if (SceneController* sc = SceneController::Controller) sc->ReplaceScene(type, from, 0);
}

bool IsAvailable(SceneType type) {
  Host* host = Host::Current();
  return host && host->Screens().IsRegistered(SceneInfo::Name(type));
}

// True tells the caller to stop and leave its own screen as it is. The request has then already
// gone to the scene controller, without any delay.
bool RefuseIfMissing(SceneType type, const std::string& from) {
  if (IsAvailable(type)) return false;
  if (SceneController* sc = SceneController::Controller) sc->ReplaceScene(type, from, 0);
  return true;
}

// Returns the time to wait before changing scene, or 0 without a game controller. A null node
// closes the circle on the canvas centre.
float CloseCircleOn(const Node* at, float hole) {
  GameController* gc = GameController::Controller;
  if (!gc) return 0;
  Vec2 pos = at ? ScreenPositionOf(*at) : CurrentViewport().CanvasToScreen({0, 0});
  return gc->TransitionCanvasFadeIn(Color::Black(), pos, hole);
}

// Stores the choice and prepares the way to the level; the caller still has to change the scene.
// `delay` is written only when this returns true.
bool ChooseLevel(int world, int index, const std::string& from, const Node* at, SceneType& next,
                 float& delay) {
  GameController* gc = GameController::Controller;
  if (!gc) return false;
  LogDebug(Format("World:{0} Level:{1}", world, index));
  gc->SetWorldIndex(world, index);
  // Index 0 of any world leads to the tutorial scene, and later levels to normal play.
  next = index == 0 ? SceneType::Tutorial : SceneType::Gameplay;
  if (RefuseIfMissing(next, from)) return false;
  delay = CloseCircleOn(at, 200);
  return true;
}

std::string WorldTitle(int world) {
  GameController* gc = GameController::Controller;
  // The range check must come before the cast below, where -1 would turn into a huge index.
  if (!gc || !IsWorldWithDaily(world)) return {};
  return ToUpperText(Localize(ToLowerText(gc->demonNames[static_cast<size_t>(world)]) + "_name"));
}

void PlayClip(AudioSource* source, const AudioClipRef& clip) {
  if (!source || !clip) return;
  PlayerInfoController* player = PlayerInfoController::Controller;
  // The sound setting counts only when there is a player controller; without one the clip plays.
  if (player && !player->HasSFX()) return;
  source->PlayOneShot(clip);
}

void PlayClick(AudioSource* source) {
  PlayClip(source, GameSounds::ButtonClick());
}

RoundButton MakeRoundButton(Node& parent, const std::string& name, Vec2 position,
                            std::shared_ptr<const Picture> icon, float size) {
  GameController* gc = GameController::Controller;
  Color soft = gc ? gc->darkSoftColor : Color(0.2f, 0.25f, 0.33f, 1);
  Color dark = gc ? gc->darkColor : Color(0, 0.07f, 0.17f, 1);
  RoundButton out;
  out.button = parent.AddChild<Button>(name);
  // The touch circle reaches past the face: size 100 gives a radius of 60, with a border shape of
  // 116 behind a face of 100.
  out.button->SetCircle(size * 0.5f + 10);
  out.button->localPosition = {position.x, position.y, 0};
  out.button->cooldownSeconds = 1;
  out.button->AddChild<Shape>("Border", ShapeDesc::Circle(size + 16), soft);
  out.button->AddChild<Shape>("Face", ShapeDesc::Circle(size), dark);
  out.icon = out.button->AddChild<Sprite>("Icon", std::move(icon));
  return out;
}

// The background is filled and the border is only a stroke on the same outline, so the two can be
// coloured separately through the returned pointers.
RowButton MakeRowButton(Node& parent, Vec2 size, float corner, float border,
                        std::function<void()> onClick) {
  RowButton out;
  out.button = parent.AddChild<Button>("Button", size);
  out.button->cooldownSeconds = 0.5f;
  out.button->OnClick.Subscribe(std::move(onClick));
  out.bkg =
      out.button->AddChild<Shape>("Bkg", ShapeDesc::RoundedRect(size, corner), Color::Black());
  ShapeDesc line = ShapeDesc::RoundedRect(size, corner);
  line.stroke = true;
  line.thickness = border;
  out.border = out.button->AddChild<Shape>("Border", line, Color::White());
  return out;
}

// Both labels start empty and left-aligned, and the caller fills them through the returned
// pointers.
RowTexts AddRowTexts(Node& parent, Vec2 titleAt, float titleSize, Vec2 subtitleAt,
                     float subtitleSize) {
  RowTexts out;
  out.title = parent.AddChild<Label>("Title", "", titleSize);
  out.title->bold = true;
  out.title->align = TextAlign::Left;
  out.title->localPosition = {titleAt.x, titleAt.y, 0};
  out.subtitle = parent.AddChild<Label>("Subtitle", "", subtitleSize);
  out.subtitle->align = TextAlign::Left;
  out.subtitle->localPosition = {subtitleAt.x, subtitleAt.y, 0};
  return out;
}

Node* AddHeadFrame(Node& parent, Rect headBounds, float size, Vec2 center) {
  // The longer side is fitted to `size`: bounds of 200 x 100 and size 50 give a scale of 0.25. The
  // tiny minimum prevents a division by zero for empty bounds.
  float scale = size / std::max({headBounds.w, headBounds.h, 1e-6f});
  Node* frame = parent.AddChild<Node>("Head");
  frame->localScale = {scale, scale, 1};
  // The bounds' centre is scaled before it is subtracted, because children are drawn at that
  // scale. With scale 0.25, a head centred on (40, 10) needs a shift of (-10, -2.5) to land on
  // `center`.
  frame->localPosition = {center.x - headBounds.Center().x * scale,
                          center.y - headBounds.Center().y * scale, 0};
  return frame;
}

}  // namespace zk::screens
