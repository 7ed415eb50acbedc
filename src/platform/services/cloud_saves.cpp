// The cloud service's queue: one worker thread for backend calls, results handed back per frame.
#include "platform/services/cloud_saves.h"

#include <unistd.h>

#include <chrono>

#include "platform/core/log.h"
#include "platform/services/cloud_account.h"

namespace zk {

namespace {
// The text reads "signed out: not signed in", so CloudFaultOf sorts it as SignedOut. Building it
// during static initialization works because kFaultWords is constexpr and needs no run-time setup.
const std::string kNotSignedIn = CloudError(CloudFault::SignedOut, "not signed in");
}

// Accepts 1 to 100 characters. The folder backend builds file names from this name, so separators
// are refused, and the ban on a leading dot also rules out "." and "..".
bool IsSafeSavedGameName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name) {
    // Explicit ranges keep the test independent of the locale, and bytes of non-ASCII UTF-8 text
    // fall outside all of them.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

namespace {
struct FaultWord {
  CloudFault fault;
  const char* word;
};
// CloudError writes these prefixes and CloudFaultOf reads them back, so both must use this one
// table. The first match wins, so no word may be the start of another.
constexpr FaultWord kFaultWords[] = {{CloudFault::Unreachable, "unreachable: "},
                                     {CloudFault::Refused, "refused: "},
                                     {CloudFault::Unreadable, "unreadable: "},
                                     {CloudFault::SignedOut, "signed out: "}};
}  // namespace

// Unreachable with "no route" gives "unreachable: no route". A fault without a row leaves the text
// unmarked.
std::string CloudError(CloudFault fault, const std::string& text) {
  for (const FaultWord& w : kFaultWords) {
    if (w.fault == fault) return w.word + text;
  }
  return text;
}

CloudFault CloudFaultOf(const std::string& error) {
  if (error.empty()) return CloudFault::None;
  for (const FaultWord& w : kFaultWords) {
    // Matches at position 0 only: "refused: quota" is Refused, while "server refused: quota" falls
    // through to Other.
    if (error.rfind(w.word, 0) == 0) return w.fault;
  }
  return CloudFault::Other;
}

CloudSaves& CloudSaves::Shared() {
  static CloudSaves service;
  return service;
}

CloudSaves::CloudSaves() = default;

CloudSaves::~CloudSaves() {
  {
    std::lock_guard lock(_mutex);
    // Set under the mutex so that the worker cannot test its wait condition, miss the change and
    // then sleep through the notification.
    _stop = true;
    _jobs.clear();
    // A request in progress ends now instead of at its deadline.
    if (_backend) _backend->Cancel();
  }
  _wake.notify_all();
  // The join comes after the lock is released, because the worker must take the mutex again to
  // leave its loop. The thread exists only once something was submitted.
  if (_thread.joinable()) _thread.join();
}

const std::string& CloudSaves::DeviceName() const {
  if (!_deviceName.empty()) return _deviceName;
  if (_defaultDeviceName.empty()) {
    char host[256] = {};
    // The last byte is held back and stays zero, since gethostname may leave a truncated name
    // unterminated.
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
      _defaultDeviceName = host;
    } else {
      _defaultDeviceName = "Linux PC";
    }
  }
  return _defaultDeviceName;
}

void CloudSaves::UseBackend(std::unique_ptr<CloudBackend> backend) {
  std::lock_guard lock(_mutex);
  // Whatever the old one still does is dropped: it need not run on to its deadline.
  if (_backend) _backend->Cancel();
  _backend = std::move(backend);
  _signedIn = false;
  _user = {};
  // A call already running still queues its result after the clears below. It carries the old
  // number, say 4 against 5 now, and DeliverReady discards it.
  ++_generation;
  _jobs.clear();
  _done.clear();
}

bool CloudSaves::LoadAccount() {
  std::string error;
  std::unique_ptr<CloudBackend> backend = CloudAccount::MakeBackend(&error);
  if (!backend) {
    // An empty error means that no account is set up, which is not worth a log line.
    if (!error.empty()) Log("Cloud: " + error);
    UseBackend(nullptr);
    return false;
  }
  UseBackend(std::move(backend));
  return true;
}

std::string CloudSaves::Describe() const {
  return _backend ? _backend->Describe() : std::string("no account connected");
}

void CloudSaves::Reset() {
  UseBackend(nullptr);
  _resolver = nullptr;
  _deviceName.clear();
}

void CloudSaves::SignIn(bool managed) {
  (void)managed;  // both forms are quiet here: the account was connected beforehand
  if (!_backend) {
    Fail([this] {
      _signedIn = false;
      OnSignInFailed.Raise(CloudError(CloudFault::SignedOut, "no account connected"));
    });
    return;
  }
  // The outer step runs on the worker and touches only its own locals. The step it returns runs on
  // the game's thread, where _user and _signedIn are changed.
  Submit([this](CloudBackend& b) -> Result {
    CloudUser user;
    std::string error = b.SignIn(user);
    return [this, user, error] {
      if (error.empty()) {
        _user = user;
        _signedIn = true;
        Log("Cloud: signed in to " + Describe());
        OnSignInSucceeded.Raise();
      } else {
        _signedIn = false;
        _user = {};
        Log("Cloud: sign-in failed: " + error);
        OnSignInFailed.Raise(error);
      }
    };
  });
}

// The backend, the queues and the generation stay as they are, so operations already submitted
// still run and call back.
void CloudSaves::SignOut() {
  _signedIn = false;
  _user = {};
}

void CloudSaves::Open(const std::string& name, OpenCallback done) {
  if (!_signedIn) {
    Fail([done] {
      if (done) done(nullptr, kNotSignedIn);
    });
    return;
  }
  if (!IsSafeSavedGameName(name)) {
    Fail([done, name] {
      if (done) done(nullptr, "the saved game's name cannot be used: \"" + name + "\"");
    });
    return;
  }
  Submit([name, done](CloudBackend& b) -> Result {
    SavedGame game;
    std::string error = b.Open(name, game);
    return [game, error, done] {
      SavedGameRef ref;
      if (error.empty()) {
        ref = std::make_shared<SavedGame>(game);
        ref->isOpen = true;
      }
      if (done) done(ref, error);
    };
  });
}

void CloudSaves::Read(const SavedGameRef& game, ReadCallback done) {
  if (!_signedIn || !game) {
    Fail([done, game] {
      if (done) done(game, "", game ? kNotSignedIn : "no saved game");
    });
    return;
  }
  // The worker gets its own copy, so the caller's object changes only in the delivery step, and
  // only on success.
  SavedGame copy = *game;
  ConflictResolver resolve = _resolver;
  Submit([copy, game, resolve, done](CloudBackend& b) mutable -> Result {
    std::string bytes;
    std::string error = b.Read(copy, bytes, resolve);
    return [copy, game, bytes = std::move(bytes), error, done] {
      if (error.empty()) *game = copy;
      if (done) done(game, bytes, error);
    };
  });
}

void CloudSaves::Write(const SavedGameRef& game, std::string bytes, WriteCallback done) {
  if (!_signedIn || !game) {
    Fail([done, game] {
      if (done) done(game, game ? kNotSignedIn : "no saved game", "");
    });
    return;
  }
  SavedGame copy = *game;
  // Set on the copy, so the caller's game takes the new device name only when the write succeeds.
  copy.deviceName = DeviceName();
  ConflictResolver resolve = _resolver;
  Submit([copy, game, bytes = std::move(bytes), resolve, done](CloudBackend& b) mutable -> Result {
    std::string written;
    std::string error = b.Write(copy, bytes, resolve, &written);
    return [copy, game, error, written = std::move(written), done] {
      if (error.empty()) {
        *game = copy;
      } else {
        game->writeRounds = copy.writeRounds;
      }
      if (done) done(game, error, written);
    };
  });
}

void CloudSaves::FetchAll(FetchCallback done) {
  if (!_signedIn) {
    Fail([done] {
      if (done) done({}, kNotSignedIn);
    });
    return;
  }
  Submit([done](CloudBackend& b) -> Result {
    std::vector<SavedGame> games;
    std::string error = b.FetchAll(games);
    return [games, error, done] {
      std::vector<SavedGameRef> refs;
      // Each fetch makes new objects; references handed out earlier by Open are not updated.
      for (const SavedGame& g : games) refs.push_back(std::make_shared<SavedGame>(g));
      if (done) done(refs, error);
    };
  });
}

void CloudSaves::Delete(const SavedGameRef& game, DeleteCallback done) {
  if (!_signedIn || !game) {
    Fail([done, game] {
      if (done) done(game ? kNotSignedIn : "no saved game");
    });
    return;
  }
  SavedGame copy = *game;
  Submit([copy, done](CloudBackend& b) -> Result {
    std::string error = b.Delete(copy);
    return [error, done] {
      if (done) done(error);
    };
  });
}

// --- queue

void CloudSaves::Fail(Result result) {
  std::lock_guard lock(_mutex);
  // Stamped with the current frame, so even an immediate failure waits for the next Update and the
  // callback never runs inside the call that asked.
  _done.push_back({std::move(result), _frame, _generation});
}

void CloudSaves::Submit(std::function<Result(CloudBackend&)> work) {
  std::lock_guard lock(_mutex);
  if (!_thread.joinable()) _thread = std::thread([this] { Worker(); });
  // The job shares ownership of its backend, which therefore outlives a UseBackend made while the
  // call is running.
  _jobs.push_back({std::move(work), _backend, _frame, _generation});
  _wake.notify_one();
}

void CloudSaves::Worker() {
  std::unique_lock lock(_mutex);
  while (true) {
    _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
    if (_stop) return;
    Job job = std::move(_jobs.front());
    _jobs.pop_front();
    // Raised before unlocking: the job is now in neither queue, and without the count IsBusy and
    // Drain would see the service as idle.
    ++_running;
    lock.unlock();
    Result result = job.backend ? job.work(*job.backend) : Result{};
    lock.lock();
    --_running;
    // Carries the frame of the request, not of completion, so a quick result is not held back
    // longer than needed.
    if (result) _done.push_back({std::move(result), job.frame, job.generation});
    _settled.notify_all();
  }
}

size_t CloudSaves::DeliverReady(bool anyFrame) {
  std::vector<Result> ready;
  {
    std::lock_guard lock(_mutex);
    for (auto it = _done.begin(); it != _done.end();) {
      // Results of an earlier generation are dropped without being called.
      if (it->generation != _generation) {
        it = _done.erase(it);
      } else if (anyFrame || it->frame < _frame) {
        ready.push_back(std::move(it->deliver));
        it = _done.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Outside the lock: a result may start the next operation.
  for (Result& r : ready) r();
  return ready.size();
}

void CloudSaves::Update() {
  {
    std::lock_guard lock(_mutex);
    // Counting comes before delivery; otherwise results of the frame just ended would wait one
    // frame more.
    ++_frame;
  }
  DeliverReady(false);
}

bool CloudSaves::IsBusy() const {
  std::lock_guard lock(_mutex);
  return !_jobs.empty() || _running > 0 || !_done.empty();
}

void CloudSaves::Abandon() {
  std::lock_guard lock(_mutex);
  if (_backend) _backend->Cancel();
  _jobs.clear();
  _done.clear();
  // Makes the result of the call still running stale, as it arrives after the queues were cleared.
  ++_generation;
}

bool CloudSaves::Drain(double seconds) {
  // One deadline for the whole drain, so work started by callbacks does not extend it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    DeliverReady(true);
    std::unique_lock lock(_mutex);
    if (_jobs.empty() && _running == 0 && _done.empty()) return true;
    // A result that came in after DeliverReady has already sent its notification, so waiting here
    // could sleep until the deadline.
    if (!_done.empty()) continue;
    if (_settled.wait_until(lock, until) == std::cv_status::timeout) {
      // A result that arrived just as time ran out is still delivered before giving up.
      if (!_done.empty()) continue;
      Log("Cloud: gave up waiting for the cloud to finish");
      return false;
    }
  }
}

}  // namespace zk
