#include "platform/printer_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/dos_files.h"
#include "platform/file_names.h"
#include "platform/unique_fd.h"

extern char** environ;

namespace platform::printer {
namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting run asks whether to stop.
constexpr auto kAskEvery = std::chrono::milliseconds(100);
// The most kept of the command's first line of standard error.
constexpr std::size_t kMostErrorText = 80;

[[noreturn]] void Fail(int code, std::string message = "") { throw HostError{code, std::move(message)}; }

void MakeNonBlocking(const UniqueFd& fd) { fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) | O_NONBLOCK); }

// One print run: the descriptor the bytes go to and, for a command, the
// command and the read end of its standard error.
class WatchedRun final : public File {
 public:
  WatchedRun(UniqueFd out, pid_t child, UniqueFd errors, StopAsked stopAsked)
      : out_(std::move(out)), child_(child), errors_(std::move(errors)), stopAsked_(std::move(stopAsked)) {}
  ~WatchedRun() override {
    // A run given up (a failure, the terminal gone): the command goes too.
    out_.Close();
    KillCommand();
  }
  std::size_t Read(void*, std::size_t) override { return 0; }
  std::size_t ReadAt(std::uint64_t, void*, std::size_t) override { return 0; }

  void Write(const void* data, std::size_t n) override {
    if (!out_) Fail(dos_error::kBadFileNumber);
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
      const ssize_t done = ::write(out_.get(), p, n);
      if (done >= 0) {
        p += done;
        n -= static_cast<std::size_t>(done);
      } else if (errno == EAGAIN) {
        WaitUntilWritable();
      } else if (errno != EINTR) {
        const int err = errno;
        // A command that went away early says why on its standard error.
        if (err == EPIPE && child_ > 0) FailIfCommandFailed(WaitForExit());
        Fail(dos_error::kDeviceIoError);
      }
    }
  }

  void Commit() override {
    if (!out_) return;
    const int closeError = out_.Close();
    if (child_ > 0) FailIfCommandFailed(WaitForExit());
    if (closeError != 0 && closeError != EINTR) Fail(dos_error::kDeviceIoError);
  }

 private:
  void AskWhetherToStop() {
    const auto now = Clock::now();
    if (now - lastAsked_ < kAskEvery) return;
    lastAsked_ = now;
    if (!stopAsked_ || !stopAsked_()) return;
    out_.Close();
    KillCommand();
    Fail(dos_error::kDeviceFault);
  }

  void WaitUntilWritable() {
    lastAsked_ = Clock::now();
    for (;;) {
      struct pollfd fds[2] = {{out_.get(), POLLOUT, 0}, {errors_.get(), POLLIN, 0}};
      poll(fds, errors_ ? 2 : 1, static_cast<int>(kAskEvery.count()));
      if (fds[1].revents != 0) TakeErrors();
      if (fds[0].revents != 0) return;  // room, or an error the next write reports
      AskWhetherToStop();
    }
  }

  // Waits for the command to end, reading its standard error meanwhile;
  // returns its wait status.
  int WaitForExit() {
    int status = 0;
    int pause = 1;  // ms: a quick command is seen at once, a slow one costs no processor time
    lastAsked_ = Clock::now();
    for (;;) {
      const pid_t ended = waitpid(child_, &status, WNOHANG);
      if (ended == child_ || (ended < 0 && errno != EINTR)) break;
      struct pollfd fds[1] = {{errors_.get(), POLLIN, 0}};
      poll(fds, errors_ ? 1 : 0, pause);
      if (fds[0].revents != 0) TakeErrors();
      pause = std::min(pause * 2, static_cast<int>(kAskEvery.count()));
      AskWhetherToStop();
    }
    child_ = -1;
    TakeErrors();
    return status;
  }

  void FailIfCommandFailed(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    Fail(dos_error::kDeviceFault, file_names::ToScreenText(firstErrorLine_));
  }

  // Reads what the command wrote to its standard error, keeping the start of
  // its first line; closes the pipe at its end.
  void TakeErrors() {
    char buffer[4096];
    // A bounded number of reads: a command that never stops writing there
    // must not keep the run from asking whether to stop.
    for (int reads = 0; reads < 16 && errors_; ++reads) {
      const ssize_t got = ::read(errors_.get(), buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return;
      if (got <= 0) {
        errors_.Close();
        return;
      }
      for (ssize_t i = 0; i < got && !firstLineDone_; ++i) {
        if (buffer[i] == '\n' || buffer[i] == '\r') {
          firstLineDone_ = !firstErrorLine_.empty();  // a leading blank line does not count
        } else if (firstErrorLine_.size() < kMostErrorText) {
          firstErrorLine_ += buffer[i];
        }
      }
    }
  }

  void KillCommand() {
    if (child_ <= 0) return;
    EndGroup(std::exchange(child_, -1));
  }

  UniqueFd out_;
  pid_t child_;
  UniqueFd errors_;
  StopAsked stopAsked_;
  Clock::time_point lastAsked_{};
  std::string firstErrorLine_;
  bool firstLineDone_ = false;
};

// posix_spawn's attribute and file-action sets, destroyed when they go.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

}  // namespace

Spawned SpawnFilter(const std::string& program, const std::vector<std::string>& argv, int input, int output,
                    int errors, bool ownGroup, int extra) {
  SpawnSetup setup;
  posix_spawn_file_actions_adddup2(&setup.actions, input, 0);
  if (output >= 0)
    posix_spawn_file_actions_adddup2(&setup.actions, output, 1);
  else
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, errors, 2);
  if (extra >= 0) posix_spawn_file_actions_adddup2(&setup.actions, extra, 3);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &all);  // SIGPIPE is ignored here, not there
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (ownGroup) {
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&setup.attributes, flags);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, args.data(), environ);
  return {error, pid};
}

int WaitForChild(pid_t pid) {
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) return status;
    if (errno != EINTR) return -1;
  }
}

void EndGroup(pid_t pid) {
  kill(-pid, SIGKILL);
  WaitForChild(pid);
}

std::unique_ptr<File> OpenDevice(const std::string& path, StopAsked stopAsked) {
  dos_files::IgnoreFileSizeSignal();
  // Non-blocking: a FIFO without a reader fails here (ENXIO) instead of waiting.
  UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
  if (!fd) Fail(dos_error::kDeviceUnavailable);
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))
    Fail(dos_error::kDeviceUnavailable);
  return std::make_unique<WatchedRun>(std::move(fd), -1, UniqueFd(), std::move(stopAsked));
}

std::unique_ptr<File> OpenCommand(const std::string& command, StopAsked stopAsked) {
  std::optional<Pipe> input = OpenPipe(), errors = OpenPipe();
  if (!input || !errors) Fail(dos_error::kDeviceFault);
  // Only our ends wait for nothing; the command's ends behave as usual.
  MakeNonBlocking(input->writeEnd);
  MakeNonBlocking(errors->readEnd);
  // A group of its own, so that stopping the run ends everything it started.
  const Spawned child =
      SpawnFilter("/bin/sh", {"sh", "-c", command}, input->readEnd.get(), -1, errors->writeEnd.get(), true);
  if (child.error != 0) Fail(dos_error::kDeviceFault);
  return std::make_unique<WatchedRun>(std::move(input->writeEnd), child.pid, std::move(errors->readEnd),
                                      std::move(stopAsked));
}

}  // namespace platform::printer
