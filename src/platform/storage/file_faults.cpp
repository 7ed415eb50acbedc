// Counting and injected faults of the file layer's steps.
#include "platform/storage/file_faults.h"

#include <array>
#include <atomic>
#include <cerrno>

namespace zk {
namespace {

// Counts file steps and decides which calls an armed fault hits. Arm notes the step, the count to
// start at and how long the fault lasts; Next, asked before a step runs, counts it and returns the
// verdict. Everything sits in one process-wide set of atomics, so counts and faults carry over
// until Clear.
constexpr std::size_t kSteps = std::size(kAllFileSteps) + std::size(kReadFileSteps);

struct FaultState {
  std::array<std::atomic<int>, kSteps> calls{};
  std::atomic<int> armedStep{-1};
  std::atomic<int> armedAt{0};  // the call count at which the fault fires
  std::atomic<int> times{0};    // calls it lasts (< 0: until Clear)
  std::atomic<int> kind{0};
  std::atomic<bool> fired{false};
};

FaultState& State() {
  static FaultState state;
  return state;
}

// The enum value is the array slot, so each FileStep must appear in one of the two lists that size
// the array.
std::size_t Index(FileStep step) {
  return static_cast<std::size_t>(step);
}

}  // namespace

void FileFaults::Arm(FileStep step, int nth, FileFaultKind kind, int times) {
  FaultState& s = State();
  s.fired = false;
  s.times = times;
  s.kind = static_cast<int>(kind);
  // With 3 calls counted, nth = 2 and times = 2 make calls 5 and 6 fail.
  s.armedAt = s.calls[Index(step)] + nth;
  // Set last, so a Next that sees a newly armed step finds its other settings in place.
  s.armedStep = static_cast<int>(step);
}

void FileFaults::Clear() {
  FaultState& s = State();
  s.armedStep = -1;
  s.fired = false;
  for (auto& c : s.calls) c = 0;
}

int FileFaults::Calls(FileStep step) {
  return State().calls[Index(step)];
}

bool FileFaults::Fired() {
  return State().fired;
}

const char* FileFaults::StepName(FileStep step) {
  switch (step) {
    case FileStep::Create:
      return "create";
    case FileStep::Write:
      return "write";
    case FileStep::Fsync:
      return "fsync";
    case FileStep::Close:
      return "close";
    case FileStep::Rename:
      return "rename";
    case FileStep::SyncFolder:
      return "sync folder";
    case FileStep::Open:
      return "open";
    case FileStep::Read:
      return "read";
  }
  return "?";
}

int FileFaults::Next(FileStep step) {
  FaultState& s = State();
  const int count = ++s.calls[Index(step)];
  if (s.armedStep != static_cast<int>(step) || count < s.armedAt) return 0;
  const int times = s.times;
  // The first call past the range disarms the fault: with armedAt 5 and times 2, that is call 7.
  if (times >= 0 && count >= s.armedAt + times) {
    s.armedStep = -1;
    return 0;
  }
  s.fired = true;
  switch (static_cast<FileFaultKind>(s.kind.load())) {
    case FileFaultKind::NoSpace:
      return ENOSPC;
    case FileFaultKind::NoAccess:
      return EACCES;
    case FileFaultKind::ShortWrite:
      // Only a write can be short; on another step this kind becomes EIO.
      return step == FileStep::Write ? -1 : EIO;
    case FileFaultKind::Error:
      break;
  }
  return EIO;
}

}  // namespace zk
