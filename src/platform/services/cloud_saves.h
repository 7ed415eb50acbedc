// The cloud saved-game service: sign-in, open, read, write, list and delete, with every result
// delivered on a later frame of the game's thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/node.h"
#include "platform/services/cloud_backend.h"

namespace zk {

// One service per process (Shared()). Backend calls run one at a time on a worker thread, so
// a slow server never stalls a frame; their results wait in a queue that Update() empties once
// per frame, never in the frame that asked. With no account connected the service stays
// signed out and every operation fails with "signed out: not signed in". Errors are texts that
// CloudFaultOf sorts into the kinds the player is told about.
class CloudSaves {
 public:
  using OpenCallback = std::function<void(SavedGameRef, const std::string& error)>;
  using ReadCallback =
      std::function<void(SavedGameRef, const std::string& bytes, const std::string& error)>;
  // `written`: what the copy holds after a successful write (more than was sent when another
  // device's write was merged in).
  using WriteCallback =
      std::function<void(SavedGameRef, const std::string& error, const std::string& written)>;
  using FetchCallback =
      std::function<void(const std::vector<SavedGameRef>&, const std::string& error)>;
  using DeleteCallback = std::function<void(const std::string& error)>;

  // How long quitting waits for the cloud before it leaves the rest for the next start.
  static constexpr double kQuitWaitSeconds = 3.0;

  static CloudSaves& Shared();
  CloudSaves();
  ~CloudSaves();
  CloudSaves(const CloudSaves&) = delete;
  CloudSaves& operator=(const CloudSaves&) = delete;

  // --- account
  // Connects `backend` (signed out until SignIn succeeds); null disconnects. Pending results
  // of the previous backend are dropped.
  void UseBackend(std::unique_ptr<CloudBackend> backend);
  // Builds the backend from the data folder's account file (see cloud_account.h); false when
  // none is connected or it cannot be used (logged).
  bool LoadAccount();
  bool HasAccount() const { return _backend != nullptr; }
  std::string Describe() const;
  // Settles conflicts between two copies (set by the game once; kept across backends).
  void SetConflictResolver(ConflictResolver resolver) { _resolver = std::move(resolver); }
  // Written beside each saved game ("" = this machine's host name).
  void SetDeviceName(std::string name) { _deviceName = std::move(name); }
  const std::string& DeviceName() const;

  // --- sign-in. `managed` is the quiet start-up form; both report through the events.
  bool IsSignedIn() const { return _signedIn; }
  void SignIn(bool managed);
  void SignOut();
  // The signed-in account; empty id and name while signed out.
  const CloudUser& LocalUser() const { return _user; }
  Event<> OnSignInSucceeded;
  Event<const std::string&> OnSignInFailed;

  // --- saved games (results on a later frame through the callback)
  void Open(const std::string& name, OpenCallback done);
  void Read(const SavedGameRef& game, ReadCallback done);
  void Write(const SavedGameRef& game, std::string bytes, WriteCallback done);
  void FetchAll(FetchCallback done);
  void Delete(const SavedGameRef& game, DeleteCallback done = {});

  // --- frame loop
  // Delivers the results finished before this frame. Called once per frame.
  void Update();
  // Work queued or running, or results not delivered yet.
  bool IsBusy() const;
  // Waits for all work, delivering results (and the work they start) as they come, for at
  // most `seconds`. Used at quit so the last upload ends. False when time ran out.
  bool Drain(double seconds);
  // Gives up what is left (quitting after Drain ran out): the request in progress ends at
  // once, queued work and undelivered results are dropped. The account stays connected; a
  // later service call starts again only with a new backend.
  void Abandon();
  // Disconnects, signs out and drops everything pending (between test runs).
  void Reset();

 private:
  using Result = std::function<void()>;
  // Queues `work` for the worker; `work` returns the main-thread step that delivers its result.
  void Submit(std::function<Result(CloudBackend&)> work);
  void Worker();
  void Fail(Result result);
  size_t DeliverReady(bool anyFrame);

  std::shared_ptr<CloudBackend> _backend;
  ConflictResolver _resolver;
  std::string _deviceName;
  mutable std::string _defaultDeviceName;
  CloudUser _user;
  bool _signedIn = false;
  uint64_t _frame = 0;
  uint64_t _generation = 0;  // bumped when the backend changes: older results are dropped

  struct Job {
    std::function<Result(CloudBackend&)> work;
    std::shared_ptr<CloudBackend> backend;
    uint64_t frame = 0, generation = 0;
  };
  struct Done {
    Result deliver;
    uint64_t frame = 0, generation = 0;
  };
  mutable std::mutex _mutex;
  std::condition_variable _wake;     // worker: a job came, or stop
  std::condition_variable _settled;  // Drain: a job finished
  std::deque<Job> _jobs;
  std::deque<Done> _done;
  int _running = 0;
  bool _stop = false;
  std::thread _thread;
};

// Empties the service's result queue once per frame (one lives with the persistent objects).
class CloudSavesPump : public Node {
 public:
  CloudSavesPump() : Node("CloudSavesPump") {}

 protected:
  void Update(float) override { CloudSaves::Shared().Update(); }
};

}  // namespace zk
