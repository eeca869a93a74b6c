// recmgr: a small resident record manager that answers the calls KLOSBEND
// makes. Started from a shell it puts itself in the background, returning to
// the prompt once it answers on its socket, and stays until a Stop succeeds.
//
// It keeps no files, locks or transactions, so a Reset has nothing to give up;
// the statuses it answers to Reset and Stop can be chosen so that callers can
// be tried against every outcome.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/recmgr/recmgr_call.h"
#include "platform/recmgr/recmgr_wire.h"

namespace {

using namespace recmgr;
using Clock = std::chrono::steady_clock;

// A caller that has not sent its whole request (or taken its answer) within
// this time is dropped, so a silent client cannot hold the record manager.
constexpr auto kConnectionTimeout = std::chrono::seconds(2);

const char kUsage[] =
    "usage: recmgr [--reset-status N] [--stop-status N] [--log FILE] [--foreground]\n"
    "       recmgr --help | --version\n"
    "  Loads the record manager stand-in and leaves it resident in the background.\n"
    "  The socket is $RECMGR_SOCKET, or recmgr-<uid>/socket under $XDG_RUNTIME_DIR\n"
    "  (or /tmp).\n"
    "  --reset-status N  answer N to a Reset (28) instead of 0\n"
    "  --stop-status N   answer N to a Stop (25) instead of 0; it then stays resident\n"
    "  --log FILE        append \"<operation> <status>\" to FILE for every call\n"
    "  --foreground      stay in the foreground (stop it with Ctrl+C)\n"
    "  See `man recmgr`.\n";

struct Options {
  int16_t resetStatus = kStatusOk;
  int16_t stopStatus = kStatusOk;
  std::string logPath;
  bool foreground = false;
};

bool ParseStatus(const char* text, int16_t& value) {
  char* end = nullptr;
  errno = 0;
  long parsed = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || parsed < INT16_MIN || parsed > INT16_MAX) {
    return false;
  }
  value = static_cast<int16_t>(parsed);
  return true;
}

// False when the program is to end at once with exitStatus (help, bad usage).
bool ParseOptions(int argc, char** argv, Options& options, int& exitStatus) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      exitStatus = 0;
      return false;
    } else if (option == "--version" || option == "-V") {
      std::puts("recmgr " QUARLO_VERSION);
      exitStatus = 0;
      return false;
    } else if (option == "--foreground") {
      options.foreground = true;
    } else if ((option == "--reset-status" || option == "--stop-status") && hasValue) {
      int16_t& status = option == "--reset-status" ? options.resetStatus : options.stopStatus;
      if (!ParseStatus(argv[++i], status)) {
        std::fprintf(stderr, "recmgr: %s needs a number from -32768 to 32767, not '%s'\n",
                     option.c_str(), argv[i]);
        exitStatus = 2;
        return false;
      }
    } else if (option == "--log" && hasValue) {
      options.logPath = argv[++i];
    } else {
      std::fprintf(stderr, "recmgr: bad option '%s'\n%s", argv[i], kUsage);
      exitStatus = 2;
      return false;
    }
  }
  return true;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "recmgr: %s: %s\n", what.c_str(), std::strerror(errno));
}

// The default socket lives in a directory of its own that only this user can
// enter. Anything else at that name (a symlink, another user's directory) is
// refused rather than used.
bool PreparePrivateDirectory(const std::string& directory) {
  if (mkdir(directory.c_str(), 0700) == 0) return true;
  if (errno != EEXIST) {
    Fail("cannot create " + directory);
    return false;
  }
  struct stat info{};
  if (lstat(directory.c_str(), &info) != 0) {
    Fail("cannot inspect " + directory);
    return false;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
    std::fprintf(stderr, "recmgr: %s is not a directory of this user; refusing to use it\n",
                 directory.c_str());
    return false;
  }
  if ((info.st_mode & 077) != 0 && chmod(directory.c_str(), 0700) != 0) {
    Fail("cannot make " + directory + " private");
    return false;
  }
  return true;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    std::fprintf(stderr, "recmgr: socket path too long: %s\n", path.c_str());
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool SomethingAnswers(const sockaddr_un& address) {
  int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  bool answers = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return answers;
}

// --- the resident part -----------------------------------------------------

volatile sig_atomic_t unloadSignalled = 0;

void OnUnloadSignal(int) { unloadSignalled = 1; }

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads exactly count bytes from a non-blocking socket before the deadline.
bool ReadExact(int fd, unsigned char* bytes, size_t count, Clock::time_point deadline) {
  while (count > 0) {
    ssize_t got = recv(fd, bytes, count, 0);
    if (got > 0) {
      bytes += got;
      count -= static_cast<size_t>(got);
      continue;
    }
    if (got == 0) return false;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd waitFor{fd, POLLIN, 0};
    if (poll(&waitFor, 1, MillisecondsLeft(deadline)) <= 0) return false;
  }
  return true;
}

bool WriteExact(int fd, const unsigned char* bytes, size_t count, Clock::time_point deadline) {
  while (count > 0) {
    ssize_t sent = send(fd, bytes, count, MSG_NOSIGNAL);
    if (sent > 0) {
      bytes += sent;
      count -= static_cast<size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    pollfd waitFor{fd, POLLOUT, 0};
    if (poll(&waitFor, 1, MillisecondsLeft(deadline)) <= 0) return false;
  }
  return true;
}

class RecordManager {
 public:
  RecordManager(const Options& options, int logFd) : options_(options), logFd_(logFd) {}

  // Serves one connection: one request, one answer. Returns true when the
  // call was a Stop that succeeded, so the record manager unloads.
  bool Serve(int connection) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
        peer.uid != geteuid()) {
      return false;
    }

    const auto deadline = Clock::now() + kConnectionTimeout;
    unsigned char header[wire::kRequestHeaderSize];
    if (!ReadExact(connection, header, sizeof header, deadline) || !wire::PrologueValid(header)) {
      return false;
    }
    const size_t dataBytes = wire::Get16(header + 140);
    if (dataBytes > wire::kMaxDataBytes) return false;
    std::vector<unsigned char> rest(dataBytes + wire::kRequestTailSize);
    if (!ReadExact(connection, rest.data(), rest.size(), deadline)) return false;

    const int16_t operation = wire::GetSigned16(header + 6);
    const int16_t status = Answer(operation);
    Log(operation, status);

    // Reset and Stop change none of the caller's buffers: they go back as
    // they came, and nothing is returned in the data buffer.
    unsigned char answer[wire::kAnswerHeaderSize + wire::kAnswerTailSize];
    wire::PutPrologue(answer);
    wire::PutSigned16(answer + 6, status);
    std::memcpy(answer + 8, header + 10, kPositionBlockSize);
    std::memcpy(answer + 136, header + 138, 2);
    wire::Put16(answer + 138, 0);
    std::memcpy(answer + wire::kAnswerHeaderSize, rest.data() + dataBytes, kKeyBufferSize);
    // A Stop that succeeded unloads even when the caller has gone before
    // taking its answer.
    WriteExact(connection, answer, sizeof answer, deadline);
    return operation == kOperationStop && status == kStatusOk;
  }

 private:
  int16_t Answer(int16_t operation) const {
    switch (operation) {
      case kOperationReset:
        return options_.resetStatus;
      case kOperationStop:
        return options_.stopStatus;
      default:
        return kStatusInvalidOperation;
    }
  }

  void Log(int16_t operation, int16_t status) const {
    if (logFd_ < 0) return;
    const std::string line = std::to_string(operation) + " " + std::to_string(status) + "\n";
    ssize_t written = write(logFd_, line.data(), line.size());
    (void)written;
  }

  Options options_;
  int logFd_;
};

void ServeUntilUnloaded(int listener, RecordManager& manager) {
  sigset_t whileWaiting;
  sigemptyset(&whileWaiting);
  while (!unloadSignalled) {
    pollfd waitFor{listener, POLLIN, 0};
    // Signals that unload are let in only here, so a call in progress is
    // always finished first.
    int ready = ppoll(&waitFor, 1, nullptr, &whileWaiting);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) {
      // Out of descriptors: let the queue drain a little instead of spinning.
      if (errno == EMFILE || errno == ENFILE) usleep(100000);
      continue;
    }
    const bool unload = manager.Serve(connection);
    close(connection);
    if (unload) return;
  }
}

// Forks the resident process. The parent returns (to the shell) only when the
// child reports over a pipe that it is ready to answer.
bool Daemonize(const std::string& path) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    Fail("pipe");
    return false;
  }
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) {
    Fail("fork");
    return false;
  }
  if (child > 0) {
    close(ready[1]);
    char byte = 0;
    ssize_t got;
    do {
      got = read(ready[0], &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1) {
      std::fprintf(stderr, "recmgr: the resident process did not start\n");
      _exit(1);
    }
    std::printf("recmgr: resident, pid %d, socket %s\n", static_cast<int>(child), path.c_str());
    std::fflush(stdout);
    _exit(0);
  }

  close(ready[0]);
  if (setsid() < 0 || chdir("/") != 0) _exit(1);
  int devNull = open("/dev/null", O_RDWR);
  if (devNull < 0) _exit(1);
  dup2(devNull, STDIN_FILENO);
  dup2(devNull, STDOUT_FILENO);
  dup2(devNull, STDERR_FILENO);
  if (devNull > STDERR_FILENO) close(devNull);
  const char byte = 'R';
  if (write(ready[1], &byte, 1) != 1) _exit(1);
  close(ready[1]);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int exitStatus = 0; !ParseOptions(argc, argv, options, exitStatus)) return exitStatus;

  const std::string path = SocketPath();
  sockaddr_un address{};
  if (!FillAddress(path, address)) return 1;
  if (!SocketPathFromEnvironment() && !PreparePrivateDirectory(path.substr(0, path.rfind('/')))) {
    return 1;
  }

  // One record manager per socket. The lock is held for the whole resident
  // life (the child inherits it), so two starting at once cannot both take
  // the socket over; the probe catches one that runs without the lock file.
  const std::string lockPath = path + ".lock";
  int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) {
    Fail("cannot open " + lockPath);
    return 1;
  }
  if (flock(lock, LOCK_EX | LOCK_NB) != 0 || SomethingAnswers(address)) {
    std::fprintf(stderr, "recmgr: the record manager is already resident (socket %s)\n",
                 path.c_str());
    return 1;
  }

  // With the lock held, a socket file left at the path belongs to a record
  // manager that is gone.
  struct stat existing{};
  if (lstat(path.c_str(), &existing) == 0) {
    if (!S_ISSOCK(existing.st_mode)) {
      std::fprintf(stderr, "recmgr: %s exists and is not a socket\n", path.c_str());
      return 1;
    }
    if (unlink(path.c_str()) != 0) {
      Fail("cannot remove stale socket " + path);
      return 1;
    }
  }

  int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listener < 0) {
    Fail("socket");
    return 1;
  }
  const mode_t oldMask = umask(0177);
  const int bound = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  umask(oldMask);
  if (bound != 0) {
    Fail("cannot bind " + path);
    return 1;
  }
  struct stat ours{};
  if (chmod(path.c_str(), 0600) != 0 || lstat(path.c_str(), &ours) != 0 ||
      listen(listener, 16) != 0) {
    Fail("cannot listen on " + path);
    unlink(path.c_str());
    return 1;
  }

  int logFd = -1;
  if (!options.logPath.empty()) {
    logFd = open(options.logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) {
      Fail("cannot open log " + options.logPath);
      unlink(path.c_str());
      return 1;
    }
  }

  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction unloadAction{};
  unloadAction.sa_handler = OnUnloadSignal;
  sigemptyset(&unloadAction.sa_mask);
  sigset_t unloadSignals;
  sigemptyset(&unloadSignals);
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    sigaction(signalNumber, &unloadAction, nullptr);
    sigaddset(&unloadSignals, signalNumber);
  }
  sigprocmask(SIG_BLOCK, &unloadSignals, nullptr);

  if (options.foreground) {
    std::printf("recmgr: resident, pid %d, socket %s\n", static_cast<int>(getpid()),
                path.c_str());
    std::fflush(stdout);
  } else if (!Daemonize(path)) {
    unlink(path.c_str());
    return 1;
  }

  RecordManager manager(options, logFd);
  ServeUntilUnloaded(listener, manager);

  // Unload: remove the socket, unless another record manager has replaced it
  // meanwhile.
  close(listener);
  struct stat now{};
  if (lstat(path.c_str(), &now) == 0 && now.st_dev == ours.st_dev && now.st_ino == ours.st_ino) {
    unlink(path.c_str());
  }
  return 0;
}
