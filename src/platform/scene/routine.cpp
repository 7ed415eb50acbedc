// Routine frames, awaitables and the scheduler that resumes them once per frame.
#include "platform/scene/routine.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace zk {
namespace {

// Rethrowing is how the stored exception's type is recovered. The message is copied into the
// returned string, so it outlives the exception. `error` must not be null; Resume checks that
// before calling.
std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// `owner` is also null once a stop was requested during the run, so the fallback wording does not
// prove that the node is gone.
void LogFailure(const Node* owner, const std::string& what) {
  Log("routine of " + (owner ? owner->Name() : std::string("a destroyed node")) +
      " failed: " + what);
}

// Shared by the awaitables below: the promise leads to the task, and the task to its scheduler.
// Without a task no wait is recorded, yet the coroutine still suspends.
void Wait(Routine::Handle h, RoutineWait wait) {
  RoutineTask* task = h.promise().task;
  if (task && task->scheduler) task->scheduler->BeginWait(h, std::move(wait));
}

}  // namespace

#if defined(__EMSCRIPTEN__) || defined(ZIRKA_PLAIN_ROUTINE_CALLS)
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // A child that waited on the way resumes its parent; one that ran straight through lets
  // the parent's await go on. The parent may destroy this frame: it is not touched after.
  std::coroutine_handle<> parent = h.promise().parent;
  // When startedByParent is set, the parent is still inside ChildAwaiter::await_suspend and not
  // yet suspended for good, so resuming it here would enter it twice.
  if (parent && !h.promise().startedByParent) parent.resume();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  RoutineTask* task = parent.promise().task;
  child.promise().task = task;
  child.promise().parent = parent;
  if (task) task->frames.push_back(child);
  child.promise().startedByParent = true;
  child.resume();                  // runs the child now
  if (child.done()) return false;  // it ended at once: the parent goes on
  child.promise().startedByParent = false;
  return true;  // it waits: it resumes the parent when it ends
}
#else
// Returning a handle transfers control straight to the parent. The started routine has no parent,
// so the no-op handle lets resume() return to RoutineScheduler::Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (h.promise().parent) return h.promise().parent;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  RoutineTask* task = parent.promise().task;
  child.promise().task = task;
  child.promise().parent = parent;
  // Resume continues frames.back(), so the child must be on the stack before it can wait. With A
  // awaiting B the frames are [A, B]; when B ends, await_resume leaves [A].
  if (task) task->frames.push_back(child);
  return child;  // runs the child now; it resumes the parent when it ends
}
#endif

void Routine::ChildAwaiter::await_resume() {
  if (!child) return;
  RoutineTask* task = child.promise().task;
  if (task && !task->frames.empty() && task->frames.back() == child) task->frames.pop_back();
  // The error lives in the child's promise, so it is copied out before destroy() frees that frame.
  // Rethrowing comes last, with the child already off the stack and freed.
  std::exception_ptr error = child.promise().error;
  child.destroy();
  child = {};
  if (error) std::rethrow_exception(error);
}

void WaitForSeconds::await_suspend(Routine::Handle h) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.seconds = seconds;
  Wait(h, std::move(w));
}

void NextFrame::await_suspend(Routine::Handle h) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  Wait(h, std::move(w));
}

void WaitUntil::await_suspend(Routine::Handle h) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.until = std::move(pred);
  Wait(h, std::move(w));
}

void EndOfFrame::await_suspend(Routine::Handle h) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  Wait(h, std::move(w));
}

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

// Takes the frame over from `routine`, whose destructor then has nothing to free. Ids count up
// from 1, which keeps 0 free to mean no routine.
RoutineHandle RoutineScheduler::Start(Node* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  auto task = std::make_unique<RoutineTask>();
  task->id = ++_nextId;
  task->owner = owner;
  task->scheduler = this;
  task->frames.push_back(h);
  h.promise().task = task.get();
  RoutineTask& ref = *task;
  // Stored before the first resume, so that a Stop or StopAll called from the body finds the task.
  _tasks.push_back(std::move(task));
  Resume(ref);
  // Read before Compact, which frees the task if it has already ended.
  RoutineHandle id = ref.id;
  Compact();
  return id;
}

void RoutineScheduler::BeginWait(Routine::Handle h, RoutineWait wait) {
  RoutineTask* task = h.promise().task;
  if (!task) return;
  // Stamps the wait with the current frame and a fresh serial; ResumeFrame and ResumeEndOfFrame
  // compare these to tell older waits from ones begun during their own pass.
  wait.frame = _frame;
  wait.serial = ++_serial;
  task->wait = std::move(wait);
}

void RoutineScheduler::Resume(RoutineTask& task) {
  if (task.finished || task.frames.empty()) return;
  task.running = true;
  // A routine suspended by anything but our awaitables is resumed on the next frame.
  task.wait = RoutineWait{};
  task.wait.frame = _frame;
  task.wait.serial = ++_serial;
  task.frames.back().resume();
  task.running = false;
  // Only the outermost frame decides whether the task is over. An exception left in its promise
  // has passed through every inner routine uncaught.
  Routine::Handle root = task.frames.front();
  if (root.done()) {
    if (root.promise().error) LogFailure(task.owner, Describe(root.promise().error));
    Finish(task);
  } else if (task.stopRequested) {
    Finish(task);
  }
}

void RoutineScheduler::Finish(RoutineTask& task) {
  // Innermost first: an outer frame still refers to the routine it awaits.
  for (auto it = task.frames.rbegin(); it != task.frames.rend(); ++it) it->destroy();
  task.frames.clear();
  task.finished = true;
  task.owner = nullptr;
  task.wait = RoutineWait{};
}

// A running coroutine cannot be destroyed from within its own call, so it is only flagged and
// Resume finishes it once control returns. A suspended one is freed at once.
void RoutineScheduler::RequestStop(RoutineTask& task) {
  if (task.finished) return;
  task.owner = nullptr;  // the owner may be going away
  if (task.running) {
    task.stopRequested = true;  // freed when it next suspends
  } else {
    Finish(task);
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle == 0) return;
  for (auto& t : _tasks) {
    if (t->id == handle) {
      RequestStop(*t);
      break;
    }
  }
  Compact();
}

void RoutineScheduler::StopAll(const Node* owner) {
  // Tasks can have a null owner, so a null argument must not match them.
  if (!owner) return;
  for (size_t i = 0; i < _tasks.size(); ++i) {
    if (_tasks[i]->owner == owner) RequestStop(*_tasks[i]);
  }
  Compact();
}

void RoutineScheduler::StopEverything() {
  for (size_t i = 0; i < _tasks.size(); ++i) RequestStop(*_tasks[i]);
  Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& t : _tasks) {
    // A routine told to stop counts as ended here, even while its body still runs to its next
    // suspension.
    if (t->id == handle) return !t->finished && !t->stopRequested;
  }
  return false;
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(_tasks.begin(), _tasks.end(), [](const auto& t) {
    return !t->finished && !t->stopRequested;
  }));
}

void RoutineScheduler::ResumeFrame(float dt) {
  ++_iterating;
  const uint64_t serialLimit = _serial;
  // Routines started during this phase sit past `count` and wait for the next frame.
  const size_t count = _tasks.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& task = *_tasks[i];
    if (task.finished || task.running || task.stopRequested) continue;
    RoutineWait& w = task.wait;
    // A wait begun in frame 7 is passed over for all of frame 7 and first counted in frame 8, so
    // even a zero-second wait takes a frame.
    if (w.serial > serialLimit || w.frame >= _frame) continue;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::Seconds:
        w.elapsed += dt;
        // With dt 0.25, a one-second wait begun in frame 0 reaches 1.0 in frame 4 and resumes
        // there.
        ready = w.elapsed + kEpsilon >= w.seconds;
        break;
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame:
        ready = true;
        break;
      case RoutineWait::Kind::Until:
        try {
          // An empty predicate counts as true. One that throws ends the routine from outside: the
          // exception is logged, not delivered into the coroutine.
          ready = !w.until || w.until();
        } catch (const std::exception& e) {
          LogFailure(task.owner, e.what());
          Finish(task);
        } catch (...) {
          LogFailure(task.owner, "unknown exception");
          Finish(task);
        }
        break;
      case RoutineWait::Kind::EndOfFrame:
        break;
    }
    if (ready && !task.finished) Resume(task);
  }
  --_iterating;
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  ++_iterating;
  const uint64_t serialLimit = _serial;
  const size_t count = _tasks.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& task = *_tasks[i];
    if (task.finished || task.running || task.stopRequested) continue;
    // Unlike ResumeFrame, this does not compare frames, so a wait begun earlier in this same frame
    // resumes now.
    if (task.wait.kind != RoutineWait::Kind::EndOfFrame || task.wait.serial > serialLimit) continue;
    Resume(task);
  }
  --_iterating;
  Compact();
}

void RoutineScheduler::Compact() {
  // The resume loops index _tasks up to a fixed count, so nothing may be erased until the
  // outermost one is done.
  if (_iterating > 0) return;
  std::erase_if(_tasks,
                [](const std::unique_ptr<RoutineTask>& t) { return t->finished && !t->running; });
}

}  // namespace zk
