// The autoplay bot.
#include "play/autoplay.h"

#include "app/game_controller.h"
#include "board/attack_box_ui.h"
#include "board/battle_grid.h"
#include "board/level_cursor.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "level/world_index.h"
#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/host/host.h"
#include "platform/input/gestures.h"
#include "platform/input/keys.h"
#include "play/gameplay_controller.h"
#include "progress/player_info_controller.h"

namespace zk {

// Plays levels by itself through injected pointer and key input. Start launches Play, a routine
// that looks at the game frame by frame: with a level in play it lays the first hinted piece still
// in its slot, by drag or by keys; otherwise it lets an added screen move, then asks the tap
// guides. Solves reach CountSolved through the subscription made by Watch, and the count kept
// there ends the loop. Finish logs the reason and may ask the host to quit.
Autoplay::Autoplay(std::string name) : Node(std::move(name)) {}

void Autoplay::Start() {
  StartRoutine(Play());
}

// The callback captures this, so the subscription must not outlive the bot; the screen it listens
// to may live on.
void Autoplay::OnDestroy() {
  _solvedSub.Reset();
  _watched.Reset();
}

void Autoplay::Watch(GameplayController* c) {
  // A new play screen may sit at the address of the one before: the handle tells them apart.
  if (_watched.Is(c)) return;
  _watched = c;
  _solvedSub =
      c->OnLevelSolved.SubscribeScoped([this](int world, int level) { CountSolved(world, level); });
}

void Autoplay::CountSolved(int world, int level) {
  ++_solved;
  _lastWorld = world;
  _lastLevel = level;
  Log("Autoplay: solved level " + std::to_string(level) + " of world " + std::to_string(world) +
      " (" + std::to_string(_solved) + "/" + std::to_string(levelsToPlay) + ")");
}

void Autoplay::AddScreen(std::unique_ptr<AutoplayScreen> screen) {
  if (screen) _screens.push_back(std::move(screen));
}

// Asks only the first active screen. An empty move still returns true, so Play resets its idle
// time and an active screen with nothing to do does not count toward giving up.
bool Autoplay::OtherScreenMove(Routine& move) {
  for (auto& screen : _screens) {
    if (!screen->IsActive()) continue;
    move = screen->Act(*this);
    return true;
  }
  return false;
}

bool Autoplay::DragFor(const GameplayController& c, int k, Vec2& from, Vec2& to) {
  return DragFor(c.attackController, c.battleGrid, c.level, k, from, to);
}

// Every check comes before from and to are written, so on false they keep their old values. The
// hint of k must be 0 or more, which Play ensures when it picks the piece.
bool Autoplay::DragFor(const PlayerAttackController* input, const BattleGrid* grid,
                       const Level& level, int k, Vec2& from, Vec2& to) {
  Host* host = Host::Current();
  if (!input || !grid || !host || k < 0 || k >= static_cast<int>(level.hints.size())) return false;
  const auto& slots = input->AttackBoxes();
  if (k >= static_cast<int>(slots.size())) return false;
  Camera* cam = input->camera ? input->camera : Camera::Main();
  if (!cam) return false;
  const Viewport vp = host->GetViewport();
  from = CanvasLocalToScreen(*slots[static_cast<size_t>(k)], vp).Apply({0, 0});
  const PieceMatrix& m = level.pieces[static_cast<size_t>(k)];
  const int width = m.empty() ? 1 : static_cast<int>(m[0].size());
  // Example: a piece 3 cells wide has its centre (3 - 1) * 0.5 = 1 box spacing right of its
  // origin; a piece 1 wide needs no shift.
  Vec3 origin = grid->ClosestToPosition(level.GetOrigin(level.hints[static_cast<size_t>(k)]));
  // A dragged piece hangs above the finger, centred on it: the finger goes that far below
  // and right of the origin box.
  Vec3 finger{origin.x + (width - 1) * 0.5f * PieceBlock::SpaceBetweenBox,
              origin.y - PieceBlock::kHangHeight, 0};
  to = cam->WorldToScreen(finger, vp);
  return true;
}

Routine Autoplay::Drag(Vec2 from, Vec2 to) {
  Host* host = Host::Current();
  host->InjectPointerDown(from);
  co_await NextFrame();
  // The first move jumps three thresholds away, so the gesture is past the drag threshold before
  // the piece travels. The steps then run from this point, and the sixth lands on the target (6 /
  // 6 = 1).
  Vec2 start = from + Vec2(0, -GestureRecognizer::kDragThreshold * 3);
  host->InjectPointerMove(start);
  co_await NextFrame();
  for (int i = 1; i <= kDragSteps; ++i) {
    host->InjectPointerMove(start + (to - start) * (static_cast<float>(i) / kDragSteps));
    co_await NextFrame();
  }
  host->InjectPointerUp(to);
  co_await NextFrame();
}

// Decides from the current state alone, one key per call. A held piece goes along x first, then y:
// at (2, 5) with origin (4, 3) the keys are Right, Right, Down, Down, Return.
std::optional<int32_t> Autoplay::NextKey(const LevelCursor& cursor,
                                         const PlayerAttackController& input, int k,
                                         BoardPos origin) {
  if (!cursor.IsActive()) return std::nullopt;
  if (!cursor.IsShown()) return Key::Right;  // the first key shows the cursor
  if (input.IsKeyHold()) {
    const PieceBlock* held = input.currentPieceBlock;
    if (held->GetIndex() != k) return Key::Back;
    const BoardPos at = held->GetOriginGridPosition();
    if (at.x < origin.x) return Key::Right;
    if (at.x > origin.x) return Key::Left;
    if (at.y < origin.y) return Key::Up;
    if (at.y > origin.y) return Key::Down;
    return Key::Return;
  }
  switch (cursor.GetArea()) {
    case LevelCursor::Area::TopBar:
    case LevelCursor::Area::Board:
      return Key::Down;  // down to the tray
    case LevelCursor::Area::Tray: {
      const int perRow = PlayerAttackController::kSlotsPerRow;
      const int s = cursor.Slot();
      // Rows are settled before columns. If a row held 3 slots, slot 1 and k = 5 would be in rows
      // 0 and 1, so Down comes first; from slot 4 Right follows, and on slot 5 Return takes the
      // piece.
      if (s / perRow < k / perRow) return Key::Down;
      if (s / perRow > k / perRow) return Key::Up;
      if (s < k) return Key::Right;
      if (s > k) return Key::Left;
      return Key::Return;
    }
  }
  return std::nullopt;
}

Routine Autoplay::PlayByKeys(NodeHandle<LevelCursor> cursor,
                             NodeHandle<PlayerAttackController> input, int k, BoardPos origin) {
  Host* host = Host::Current();
  for (int i = 0; i < kMaxKeysPerPiece; ++i) {
    // The screen may go while the keys are pressed.
    if (!cursor || !input) break;
    std::optional<int32_t> key = NextKey(*cursor.Get(), *input.Get(), k, origin);
    if (!key) break;
    // Read before the key goes in, since handling it can end the hold. Return also picks the piece
    // up; only a Return pressed while holding ends the loop.
    const bool lays = *key == Key::Return && input->IsKeyHold();
    host->InjectKey(*key);
    co_await NextFrame();
    if (lays) break;
  }
}

Routine Autoplay::Tap(Vec2 at) {
  Host* host = Host::Current();
  host->InjectPointerDown(at);
  co_await NextFrame();
  host->InjectPointerUp(at);
  co_await NextFrame();
}

std::optional<Vec2> Autoplay::NextScreenTap() const {
  EventSystem* events = EventSystem::Current();
  if (events && !events->IsEnabled()) return std::nullopt;  // a screen change is under way
  for (const ScreenGuide& guide : screenGuides) {
    if (!guide) continue;
    if (std::optional<Vec2> at = guide(*this)) return at;
  }
  return std::nullopt;
}

// gaveUp is static, so one failing bot marks it for the whole process.
void Autoplay::Finish(const std::string& why, bool failed) {
  _done = true;
  if (failed) gaveUp = true;
  Log("Autoplay: " + why);
  if (quitWhenDone) {
    if (Host* host = Host::Current()) host->RequestQuit();
  }
}

Routine Autoplay::Play() {
  Log("Autoplay: playing " + std::to_string(levelsToPlay) + " levels");
  float idle = 0;
  double levelStart = 0;  // game time at which the current level came into play
  int playedWorld = -1, playedLevel = -1, playedSolves = -1;
  while (true) {
    // Each pass first gives up the frame, so every continue below is a wait and not a spin. The
    // controller is fetched anew afterwards because the screen can change during a co_await.
    co_await NextFrame();
    const float dt = SceneTree::Current() ? SceneTree::Current()->DeltaTime() : 1 / 60.f;
    if (GameController::Controller) GameController::Controller->shouldShowRate = false;
    if (_solved >= levelsToPlay) break;
    GameplayController* c = GameplayController::Current;
    if (!c || !c->IsPlaying()) {
      Routine move;
      if (OtherScreenMove(move)) {
        idle = 0;
        if (move.Valid()) co_await std::move(move);
        continue;
      }
      if (std::optional<Vec2> at = NextScreenTap()) {
        idle = 0;
        co_await Tap(*at);
        co_await WaitForSeconds(kScreenTapWait);
        continue;
      }
      idle += dt;
      if (idle > kGiveUpSeconds) {
        // Not a failure: the bot's run can end on a screen with no level (the tutorial
        // leads to the menu).
        Finish("no level in play; stopping after " + std::to_string(_solved) + " levels");
        co_return;
      }
      continue;
    }
    idle = 0;
    Watch(c);
    GameController* gc = GameController::Controller;
    const int world = gc ? gc->worldIndex : -1, level = gc ? gc->levelIndex : -1;
    // The solve count is part of the comparison so that the same level played again gets a fresh
    // time limit.
    if (world != playedWorld || level != playedLevel || _solved != playedSolves) {
      playedWorld = world;
      playedLevel = level;
      playedSolves = _solved;
      levelStart = SceneTree::Current() ? SceneTree::Current()->Time() : 0;
    }
    const double now = SceneTree::Current() ? SceneTree::Current()->Time() : 0;
    if (now - levelStart > levelGiveUpSeconds) {
      Finish("gave up on level " + std::to_string(level) + " of world " + std::to_string(world) +
                 " after " + std::to_string(static_cast<int>(levelGiveUpSeconds)) + " s; " +
                 std::to_string(_solved) + " levels solved",
             true);
      co_return;
    }
    int next = -1;
    for (size_t k = 0; k < c->level.hints.size(); ++k) {
      // A negative hint marks an extra piece that stays in the tray; a slot no longer full means
      // its piece has left the tray.
      if (c->level.hints[k] >= 0 && c->attackController->IsAttackBoxFull(static_cast<int>(k))) {
        next = static_cast<int>(k);
        break;
      }
    }
    // Nothing is left to lay: wait for the solve, with the level's time limit still running.
    if (next < 0) continue;
    if (byKeys && c->cursor) {
      co_await PlayByKeys(c->cursor, c->attackController, next,
                          c->level.GetOrigin(c->level.hints[static_cast<size_t>(next)]));
      co_await WaitForSeconds(kStepWait);
      continue;
    }
    Vec2 from, to;
    if (!DragFor(*c, next, from, to)) continue;
    co_await Drag(from, to);
    co_await WaitForSeconds(kStepWait);
  }
  // The last level's result is recorded half a second after the sword's strike.
  float waited = 0;
  // Waits until the player's level in that world passes the solved one: after solving level 7,
  // until GetLevel gives 8 or more. The daily world skips the wait, and after kRecordTimeout the
  // run still ends as done.
  while (waited < kRecordTimeout) {
    PlayerInfoController* player = PlayerInfoController::Controller;
    GameController* gc = GameController::Controller;
    if (!player || !gc || _lastWorld == kDailyWorldIndex) break;
    if (player->GetLevel(_lastWorld) > _lastLevel) break;
    co_await NextFrame();
    waited += SceneTree::Current() ? SceneTree::Current()->DeltaTime() : 1 / 60.f;
  }
  Finish("done after " + std::to_string(_solved) + " levels");
}

}  // namespace zk
