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

#include "platform/dos_files.h"
#include "platform/file_names.h"

extern char** environ;

namespace platform::printer {
namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting run asks whether to stop.
constexpr auto kAskEvery = std::chrono::milliseconds(100);
// The most kept of the command's first line of standard error.
constexpr std::size_t kMostErrorText = 80;

[[noreturn]] void Fail(int code, std::string message = "") { throw HostError{code, std::move(message)}; }

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void MakeNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// One print run: the descriptor the bytes go to and, for a command, the
// command and the read end of its standard error.
class WatchedRun final : public File {
 public:
  WatchedRun(int out, pid_t child, int errors, StopAsked stopAsked)
      : out_(out), child_(child), errors_(errors), stopAsked_(std::move(stopAsked)) {}
  ~WatchedRun() override {
    // A run given up (a failure, the terminal gone): the command goes too.
    CloseFd(out_);
    KillCommand();
    CloseFd(errors_);
  }
  std::size_t Read(void*, std::size_t) override { return 0; }
  std::size_t ReadAt(std::uint64_t, void*, std::size_t) override { return 0; }

  void Write(const void* data, std::size_t n) override {
    if (out_ < 0) Fail(dos_error::kBadFileNumber);
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
      const ssize_t done = ::write(out_, p, n);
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
    if (out_ < 0) return;
    const int closed = ::close(out_);
    const int closeErrno = errno;
    out_ = -1;
    if (child_ > 0) FailIfCommandFailed(WaitForExit());
    if (closed < 0 && closeErrno != EINTR) Fail(dos_error::kDeviceIoError);
  }

 private:
  void AskWhetherToStop() {
    const auto now = Clock::now();
    if (now - lastAsked_ < kAskEvery) return;
    lastAsked_ = now;
    if (!stopAsked_ || !stopAsked_()) return;
    CloseFd(out_);
    KillCommand();
    Fail(dos_error::kDeviceFault);
  }

  void WaitUntilWritable() {
    lastAsked_ = Clock::now();
    for (;;) {
      struct pollfd fds[2] = {{out_, POLLOUT, 0}, {errors_, POLLIN, 0}};
      poll(fds, errors_ >= 0 ? 2 : 1, static_cast<int>(kAskEvery.count()));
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
      struct pollfd fds[1] = {{errors_, POLLIN, 0}};
      poll(fds, errors_ >= 0 ? 1 : 0, pause);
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
    for (int reads = 0; reads < 16 && errors_ >= 0; ++reads) {
      const ssize_t got = ::read(errors_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return;
      if (got <= 0) {
        CloseFd(errors_);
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
    kill(-child_, SIGKILL);
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
  }

  int out_;
  pid_t child_;
  int errors_;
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

std::unique_ptr<File> OpenDevice(const std::string& path, StopAsked stopAsked) {
  dos_files::IgnoreFileSizeSignal();
  // Non-blocking: a FIFO without a reader fails here (ENXIO) instead of waiting.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) Fail(dos_error::kDeviceUnavailable);
  struct stat st;
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    ::close(fd);
    Fail(dos_error::kDeviceUnavailable);
  }
  return std::make_unique<WatchedRun>(fd, -1, -1, std::move(stopAsked));
}

std::unique_ptr<File> OpenCommand(const std::string& command, StopAsked stopAsked) {
  int input[2], errors[2];
  if (pipe2(input, O_CLOEXEC) != 0) Fail(dos_error::kDeviceFault);
  if (pipe2(errors, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    Fail(dos_error::kDeviceFault);
  }
  // Only our ends wait for nothing; the command's ends behave as usual.
  MakeNonBlocking(input[1]);
  MakeNonBlocking(errors[0]);
  pid_t child = -1;
  int failed;
  {
    SpawnSetup setup;
    posix_spawn_file_actions_adddup2(&setup.actions, input[0], 0);
    // The command's own output would scribble over the editor's screen.
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, errors[1], 2);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);  // SIGPIPE is ignored here, not there
    // A group of its own, so that stopping the run ends everything it started.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(&setup.attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    failed = posix_spawn(&child, "/bin/sh", &setup.actions, &setup.attributes,
                         const_cast<char* const*>(argv), environ);
  }
  ::close(input[0]);
  ::close(errors[1]);
  if (failed != 0) {
    ::close(input[1]);
    ::close(errors[0]);
    Fail(dos_error::kDeviceFault);
  }
  return std::make_unique<WatchedRun>(input[1], child, errors[0], std::move(stopAsked));
}

}  // namespace platform::printer
