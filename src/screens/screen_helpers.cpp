// Shared pieces of the menu screens.
#include "screens/screen_helpers.h"

#include <cctype>

#include "app/game_controller.h"
#include "app/scene_controller.h"
#include "platform/audio/audio.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/host/host.h"
#include "platform/ui/button.h"
#include "progress/player_info_controller.h"
#include "services/game_sounds.h"
#include "services/localization_manager.h"
#include "services/text_format.h"

namespace zk::screens {

Viewport CurrentViewport() {
  Host* host = Host::Current();
  return host ? host->GetViewport() : Viewport{};
}

Vec2 ScreenPositionOf(const Node& canvasNode) {
  return CanvasLocalToScreen(canvasNode, CurrentViewport()).Apply({0, 0});
}

Routine ReplaceSceneLater(SceneType type, std::string from, float delay) {
  co_await WaitForSeconds(delay);
  if (SceneController* sc = SceneController::Controller) sc->ReplaceScene(type, from, 0);
}

bool IsAvailable(SceneType type) {
  Host* host = Host::Current();
  return host && host->Screens().IsRegistered(SceneInfo::Name(type));
}

bool RefuseIfMissing(SceneType type, const std::string& from) {
  if (IsAvailable(type)) return false;
  if (SceneController* sc = SceneController::Controller) sc->ReplaceScene(type, from, 0);
  return true;
}

std::string WorldTitle(int world) {
  GameController* gc = GameController::Controller;
  if (!gc || world < 0 || world >= GameController::NumWorlds) return {};
  return ToUpperText(Localize(ToLowerText(gc->demonNames[static_cast<size_t>(world)]) + "_name"));
}

void PlayClip(AudioSource* source, const AudioClipRef& clip) {
  if (!source || !clip) return;
  PlayerInfoController* player = PlayerInfoController::Controller;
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
  out.button->SetCircle(size * 0.5f + 10);
  out.button->localPosition = {position.x, position.y, 0};
  out.button->cooldownSeconds = 1;
  out.button->AddChild<Shape>("Border", ShapeDesc::Circle(size + 16), soft);
  out.button->AddChild<Shape>("Face", ShapeDesc::Circle(size), dark);
  out.icon = out.button->AddChild<Sprite>("Icon", std::move(icon));
  return out;
}

}  // namespace zk::screens
