// Test seam of the file layer: counts the system steps of every file write and whole-file read
// and can make a chosen one fail, so a test can walk each step of a save with each kind of
// fault, or make a save that cannot be opened.
#pragma once

namespace zk {

// The steps of a crash-safe write (WriteFileAtomic), in the order one write takes them.
// Then the two steps of a whole-file read (ReadWholeFile), counted apart from the writes.
enum class FileStep { Create, Write, Fsync, Close, Rename, SyncFolder, Open, Read };
inline constexpr FileStep kAllFileSteps[] = {FileStep::Create, FileStep::Write,
                                             FileStep::Fsync,  FileStep::Close,
                                             FileStep::Rename, FileStep::SyncFolder};
inline constexpr FileStep kReadFileSteps[] = {FileStep::Open, FileStep::Read};

enum class FileFaultKind {
  Error,       // the call fails with EIO
  NoAccess,    // the call fails with EACCES (a file of another user)
  NoSpace,     // the call fails with ENOSPC (a full disk)
  ShortWrite,  // a write takes only part of its bytes (the caller must go on with the rest)
};

// Off (and costless) until a test arms it. Counting always runs, so a test can also see how
// many writes a stretch of play made.
class FileFaults {
 public:
  // Call number `nth` (1-based, counted from this call) of `step` gets `kind`, and so do the
  // `times` - 1 calls after it (times < 0: every one until Clear, a disk that stays full).
  // One armed fault at a time. ShortWrite only applies to FileStep::Write.
  static void Arm(FileStep step, int nth, FileFaultKind kind = FileFaultKind::Error, int times = 1);
  // Disarms and sets every count back to zero.
  static void Clear();
  // Calls of `step` since the last Clear (or the start of the process).
  static int Calls(FileStep step);
  // The armed fault has been applied.
  static bool Fired();
  static const char* StepName(FileStep step);

  // For the file layer: counts the call and says what to do with it. 0 = go on; otherwise
  // the errno to fail with, or -1 for a short write.
  static int Next(FileStep step);
};

}  // namespace zk
