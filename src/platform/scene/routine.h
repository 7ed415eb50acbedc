// Routines: coroutines started on a node that wait for seconds, frames or conditions.
//
//   Routine MyNode::Show(float delay) {
//     co_await WaitForSeconds(delay);
//     ...
//     co_await FadeIn();  // another Routine: runs it to completion
//   }
//   StartRoutine(Show(0.85f));
//
// Routines are member functions taking their parameters by value (a captured reference can
// dangle across a wait). A routine body runs synchronously until its first wait inside
// StartRoutine. Waits count the frames after the one in which they began: at 60 fps a
// WaitForSeconds(0.85) begun in frame 0 resumes in frame 51. A routine stops when its node is
// destroyed or deactivated, or through StopRoutine / StopAllRoutines; its frame is freed
// then. An exception escaping a routine is logged and ends that routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/node.h"

namespace zk {

class RoutineScheduler;
struct RoutineTask;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

#if defined(__EMSCRIPTEN__) || defined(ZIRKA_PLAIN_ROUTINE_CALLS)
  // The browser build hands over between routines by plain calls: its compiler's tail calls,
  // which the handing over below needs, are not trustworthy. (-DZIRKA_PLAIN_ROUTINE_CALLS
  // picks the same on the desktop, to check it there.)
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };
#else
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };
#endif

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> parent;  // the routine awaiting this one, if any
    std::exception_ptr error;
#if defined(__EMSCRIPTEN__) || defined(ZIRKA_PLAIN_ROUTINE_CALLS)
    bool startedByParent = false;  // running inside the parent's await (it goes on by itself)
#endif

    Routine get_return_object() {
      return Routine(Handle::from_promise(*this));
    }
    std::suspend_always initial_suspend() const noexcept {
      return {};
    }  // started explicitly
    FinalAwaiter final_suspend() const noexcept {
      return {};
    }
    void return_void() const noexcept {}
    void unhandled_exception() {
      error = std::current_exception();
    }
  };

  // Awaiting a Routine inside another runs it now and resumes the caller when it ends; an
  // exception thrown by it propagates to the caller.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
#if defined(__EMSCRIPTEN__) || defined(ZIRKA_PLAIN_ROUTINE_CALLS)
    bool await_suspend(Handle parent) noexcept;
#else
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
#endif
    void await_resume();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~Routine() {
    Reset();
  }

  bool Valid() const {
    return static_cast<bool>(_h);
  }
  ChildAwaiter operator co_await() && noexcept {
    return ChildAwaiter{std::exchange(_h, {})};
  }
  // Hands the coroutine frame over (used by the scheduler).
  Handle Release() {
    return std::exchange(_h, {});
  }

 private:
  explicit Routine(Handle h) : _h(h) {}
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind : uint8_t { None, Seconds, NextFrame, Until, EndOfFrame };
  Kind kind = Kind::None;
  float seconds = 0;
  float elapsed = 0;
  std::function<bool()> until;
  uint64_t frame = 0;   // frame in which the wait began
  uint64_t serial = 0;  // order of the wait's beginning, for same-phase checks
};

// One started routine: its frames from the outermost to the one currently waiting.
struct RoutineTask {
  RoutineHandle id = 0;
  Node* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  std::vector<Routine::Handle> frames;  // frames[0] = the started routine
  RoutineWait wait;
  bool running = false;   // inside resume(): frames must not be destroyed now
  bool finished = false;  // ended or stopped; frames freed
  bool stopRequested = false;
};

// Awaitables. They only work inside a Routine.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Checks `pred` once per frame from the next frame on; resumes when it returns true.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame (after drawing); begun outside a frame or in the
// end-of-frame phase itself, at the end of the next frame.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Runs the routines of one scene tree. Owned by the SceneTree.
class RoutineScheduler {
 public:
  // Waits begun less than this below their length count as done (float sums of frame dts).
  static constexpr float kEpsilon = 1e-4f;

  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine until its first wait; returns its handle (0 for an empty routine; a
  // routine that already ended keeps its handle, which is then no longer running).
  RoutineHandle Start(Node* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Node* owner);
  void StopEverything();

  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const;

  // The scene tree sets the frame number before each frame's phases.
  void SetFrame(uint64_t frame) { _frame = frame; }
  uint64_t Frame() const { return _frame; }

  // Routine phase: resumes waits for seconds, next frame and conditions.
  void ResumeFrame(float dt);
  // End-of-frame phase.
  void ResumeEndOfFrame();

  // Used by the awaitables.
  void BeginWait(Routine::Handle h, RoutineWait wait);

 private:
  void Resume(RoutineTask& task);
  void Finish(RoutineTask& task);
  void RequestStop(RoutineTask& task);
  void Compact();

  std::vector<std::unique_ptr<RoutineTask>> _tasks;
  RoutineHandle _nextId = 0;
  uint64_t _frame = 0;
  uint64_t _serial = 0;
  int _iterating = 0;
};

}  // namespace zk
