// recmgr: a small resident record manager that answers the calls KLOSBEND
// makes. Started from a shell it puts itself in the background, returning to
// the prompt once it answers on its socket, and stays until a Stop succeeds.
//
// It keeps no files, locks or transactions, so a Reset has nothing to give up;
// the statuses it answers to Reset and Stop can be chosen so that callers can
// be tried against every outcome.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/recmgr/recmgr_call.h"
#include "platform/recmgr/recmgr_socket.h"
#include "platform/recmgr/recmgr_wire.h"
#include "platform/recmgr/stale_socket.h"
#include "platform/unique_fd.h"

namespace {

using namespace recmgr;
using wire::Clock;

// A caller that has not sent its whole request (or taken its answer) within
// this time is dropped, so a silent client cannot hold its place for long.
constexpr auto kConnectionTimeout = std::chrono::seconds(2);
// Callers served at once, far above any real count (each caller holds one
// for a moment); one more is closed as soon as it is taken, so a crowd of
// silent clients costs no more than this many descriptors, each for at most
// kConnectionTimeout.
constexpr size_t kConnectionLimit = 4096;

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

std::optional<int16_t> ParseStatus(const char* text) {
  char* end = nullptr;
  errno = 0;
  long parsed = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || parsed < INT16_MIN || parsed > INT16_MAX) {
    return std::nullopt;
  }
  return static_cast<int16_t>(parsed);
}

// The options of the command line, or the exit status the program ends
// with at once (help, version, bad usage).
std::variant<Options, int> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (option == "--version" || option == "-V") {
      std::puts("recmgr " QUARLO_VERSION);
      return 0;
    } else if (option == "--foreground") {
      options.foreground = true;
    } else if ((option == "--reset-status" || option == "--stop-status") && hasValue) {
      const std::optional<int16_t> status = ParseStatus(argv[++i]);
      if (!status) {
        std::fprintf(stderr, "recmgr: %s needs a number from -32768 to 32767, not '%s'\n",
                     option.c_str(), argv[i]);
        return 2;
      }
      (option == "--reset-status" ? options.resetStatus : options.stopStatus) = *status;
    } else if (option == "--log" && hasValue) {
      options.logPath = argv[++i];
    } else {
      std::fprintf(stderr, "recmgr: bad option '%s'\n%s", argv[i], kUsage);
      return 2;
    }
  }
  return options;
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

// True when a record manager already answers at path.
bool SomethingAnswers(const std::string& path) {
  return wire::Connect(path, Clock::now() + std::chrono::seconds(1)).get() >= 0;
}

// --- the resident part -----------------------------------------------------

volatile sig_atomic_t unloadSignalled = 0;

void OnUnloadSignal(int) { unloadSignalled = 1; }

class RecordManager {
 public:
  RecordManager(const Options& options, int logFd) : options_(options), logFd_(logFd) {}

  // The answer to one call, which is logged.
  wire::Answer Answer(const wire::Request& request) const {
    const int16_t status = StatusFor(request.operation);
    Log(request.operation, status);
    // Reset and Stop change none of the caller's buffers: they go back as
    // they came, and nothing is returned in the data buffer.
    return {status, request.positionBlock, request.dataLength, {}, request.keyBuffer};
  }

 private:
  int16_t StatusFor(int16_t operation) const {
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

// One caller: its request as it comes in, then the answer as it goes out.
struct Connection {
  wire::Descriptor socket;
  Clock::time_point deadline;
  std::vector<unsigned char> bytes = std::vector<unsigned char>(wire::request::kHeaderSize);
  size_t done = 0;  // of bytes, received or sent
  bool answering = false;
  bool unloads = false;  // the answer is to a Stop that succeeded
};

enum class Progress { kWaiting, kFinished, kUnload };

// Moves a connection on as far as its socket allows without waiting.
Progress Advance(Connection& c, const RecordManager& manager) {
  if (!c.answering) {
    const std::optional<size_t> got =
        wire::ReceiveSome(c.socket.get(), std::span(c.bytes).subspan(c.done));
    if (!got) return Progress::kFinished;
    c.done += *got;
    if (c.done < c.bytes.size()) return Progress::kWaiting;
    if (c.done == wire::request::kHeaderSize) {
      const std::optional<size_t> size = wire::RequestSize(c.bytes);
      if (!size) return Progress::kFinished;  // malformed: closed without an answer
      c.bytes.resize(*size);
      return Progress::kWaiting;
    }
    const wire::Request request = wire::DecodeRequest(c.bytes);
    const wire::Answer answer = manager.Answer(request);
    c.unloads = request.operation == kOperationStop && answer.status == kStatusOk;
    c.bytes = wire::Encode(answer);
    c.done = 0;
    c.answering = true;
  }
  const std::optional<size_t> sent =
      wire::SendSome(c.socket.get(), std::span(c.bytes).subspan(c.done));
  if (sent) c.done += *sent;
  if (sent && c.done < c.bytes.size()) return Progress::kWaiting;
  // A Stop that succeeded unloads even when the caller has gone before
  // taking its answer.
  return c.unloads ? Progress::kUnload : Progress::kFinished;
}

// Where a connection stands after a wait: moved on if its socket is ready,
// and ended once its time is up.
Progress AfterWait(Connection& c, bool ready, Clock::time_point now,
                   const RecordManager& manager) {
  const Progress progress = ready ? Advance(c, manager) : Progress::kWaiting;
  if (progress != Progress::kWaiting || now < c.deadline) return progress;
  return c.unloads ? Progress::kUnload : Progress::kFinished;
}

// Takes the callers waiting at the listener, up to `room` of them; any more,
// and callers of another user, are closed at once.
std::vector<Connection> AcceptWaiting(int listener, size_t room) {
  std::vector<Connection> taken;
  // Bounded, so a flood of connections cannot keep the others waiting.
  for (size_t tries = 0; tries < kConnectionLimit; ++tries) {
    wire::Descriptor connection(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (connection.get() < 0) {
      if (errno == EINTR) continue;
      // Out of descriptors: let the queue drain a little instead of spinning.
      if (errno == EMFILE || errno == ENFILE) usleep(100000);
      break;
    }
    if (taken.size() < room && wire::PeerIsThisUser(connection.get())) {
      taken.push_back({std::move(connection), Clock::now() + kConnectionTimeout});
    }
  }
  return taken;
}

// How long the wait may last: until the first connection's time is up.
std::optional<timespec> TimeToFirstDeadline(const std::vector<Connection>& connections) {
  if (connections.empty()) return std::nullopt;
  const auto first = std::min_element(
      connections.begin(), connections.end(),
      [](const Connection& a, const Connection& b) { return a.deadline < b.deadline; });
  const auto left = std::max(first->deadline - Clock::now(), Clock::duration::zero());
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return timespec{static_cast<time_t>(nanoseconds / 1000000000), nanoseconds % 1000000000};
}

// Serves every caller at once, each within its own time, until a Stop
// succeeds or a signal unloads.
void ServeUntilUnloaded(int listener, const RecordManager& manager) {
  std::vector<Connection> connections;
  sigset_t whileWaiting;
  sigemptyset(&whileWaiting);
  while (!unloadSignalled) {
    std::vector<pollfd> waitFor = {{listener, POLLIN, 0}};
    for (const Connection& c : connections) {
      waitFor.push_back({c.socket.get(), static_cast<short>(c.answering ? POLLOUT : POLLIN), 0});
    }
    const std::optional<timespec> timeout = TimeToFirstDeadline(connections);
    // Signals that unload are let in only here, so a request that has come
    // in whole is always answered first.
    const int ready =
        ppoll(waitFor.data(), waitFor.size(), timeout ? &*timeout : nullptr, &whileWaiting);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    const Clock::time_point now = Clock::now();
    std::vector<Connection> stillOpen;
    for (size_t i = 0; i < connections.size(); ++i) {
      const bool socketReady = waitFor[i + 1].revents != 0;
      switch (AfterWait(connections[i], socketReady, now, manager)) {
        case Progress::kUnload: return;
        case Progress::kFinished: break;
        case Progress::kWaiting: stillOpen.push_back(std::move(connections[i])); break;
      }
    }
    connections = std::move(stillOpen);
    if (waitFor[0].revents != 0) {
      for (Connection& c : AcceptWaiting(listener, kConnectionLimit - connections.size())) {
        connections.push_back(std::move(c));
      }
    }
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

// The lock file while this process holds its lock: removed when the process
// ends by returning (a refused socket, an unload), never by another's hand.
class SocketLock {
 public:
  SocketLock(platform::UniqueFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  SocketLock(SocketLock&& other) noexcept = default;
  SocketLock& operator=(SocketLock&&) = delete;
  ~SocketLock() {
    if (fd_) unlink(path_.c_str());  // still locked: nobody else has it open as theirs
  }

 private:
  platform::UniqueFd fd_;
  std::string path_;
};

// One record manager per socket: the lock on path.lock, held for the whole
// resident life (the child inherits it), so two starting at once cannot both
// take the socket over; the probe catches one that runs without the lock
// file. Nothing when another is resident or the lock file cannot be opened.
std::optional<SocketLock> TakeSocketLock(const std::string& path) {
  const std::string lockPath = path + ".lock";
  platform::UniqueFd fd(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) {
    Fail("cannot open " + lockPath);
    return std::nullopt;
  }
  if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    std::fprintf(stderr, "recmgr: the record manager is already resident (socket %s)\n", path.c_str());
    return std::nullopt;
  }
  SocketLock lock(std::move(fd), lockPath);
  if (SomethingAnswers(path)) {
    std::fprintf(stderr, "recmgr: the record manager is already resident (socket %s)\n", path.c_str());
    return std::nullopt;
  }
  return lock;
}

// With the lock held, a socket file left at the path belongs to a record
// manager that is gone; it is removed only when it is ours to remove.
bool RemoveStaleSocket(const std::string& path) {
  struct stat existing{};
  if (lstat(path.c_str(), &existing) != 0) return true;
  struct stat directory{};
  if (stat(DirectoryOf(path).c_str(), &directory) != 0) {
    Fail("cannot inspect " + DirectoryOf(path));
    return false;
  }
  if (const auto refusal = StaleSocketRefusal(existing, directory, geteuid())) {
    std::fprintf(stderr, "recmgr: %s %s; not removing it\n", path.c_str(), refusal->c_str());
    return false;
  }
  if (unlink(path.c_str()) != 0) {
    Fail("cannot remove stale socket " + path);
    return false;
  }
  return true;
}

// The socket file this record manager bound: removed when it goes, unless
// another record manager has replaced it meanwhile.
class SocketFile {
 public:
  explicit SocketFile(std::string path) : path_(std::move(path)) {}
  ~SocketFile() {
    struct stat now{};
    if (!known_ || (lstat(path_.c_str(), &now) == 0 && now.st_dev == ours_.st_dev && now.st_ino == ours_.st_ino))
      unlink(path_.c_str());
  }
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;
  // Notes which file is ours; false when it cannot be looked at.
  bool Identify() { return known_ = lstat(path_.c_str(), &ours_) == 0; }

 private:
  std::string path_;
  struct stat ours_{};
  bool known_ = false;
};

// A listening socket at path, private to this user.
struct Listener {
  wire::Descriptor socket;
  std::unique_ptr<SocketFile> file;
};

std::optional<Listener> Listen(const std::string& path, const sockaddr_un& address) {
  Listener listener{wire::Descriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)), nullptr};
  if (!listener.socket) {
    Fail("socket");
    return std::nullopt;
  }
  const mode_t oldMask = umask(0177);
  const int bound =
      bind(listener.socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  umask(oldMask);
  if (bound != 0) {
    Fail("cannot bind " + path);
    return std::nullopt;
  }
  listener.file = std::make_unique<SocketFile>(path);
  if (chmod(path.c_str(), 0600) != 0 || !listener.file->Identify() ||
      listen(listener.socket.get(), static_cast<int>(kConnectionLimit)) != 0) {
    Fail("cannot listen on " + path);
    return std::nullopt;
  }
  return listener;
}

// SIGTERM, SIGINT and SIGHUP unload; they are blocked but for the wait for
// callers. A caller that goes away mid-answer must not end the program.
void InstallUnloadSignals() {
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
}

}  // namespace

// Room for a descriptor per caller served at once, as far as the hard limit
// lets; beyond it a caller waits in the listen queue.
void RaiseDescriptorLimit() {
  struct rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = kConnectionLimit + 64;
  if (limit.rlim_cur >= wanted) return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

int main(int argc, char** argv) {
  const std::variant<Options, int> parsed = ParseOptions(argc, argv);
  if (const int* exitStatus = std::get_if<int>(&parsed)) return *exitStatus;
  const Options& options = std::get<Options>(parsed);
  RaiseDescriptorLimit();

  const std::string path = SocketPath();
  const std::optional<sockaddr_un> address = wire::SocketAddress(path);
  if (!address) {
    std::fprintf(stderr, "recmgr: socket path too long: %s\n", path.c_str());
    return 1;
  }
  if (!SocketPathFromEnvironment() && !PreparePrivateDirectory(DirectoryOf(path))) return 1;
  const std::optional<SocketLock> lock = TakeSocketLock(path);
  if (!lock || !RemoveStaleSocket(path)) return 1;
  const std::optional<Listener> listener = Listen(path, *address);
  if (!listener) return 1;

  platform::UniqueFd log;
  if (!options.logPath.empty()) {
    log = platform::UniqueFd(open(options.logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (!log) {
      Fail("cannot open log " + options.logPath);
      return 1;
    }
  }

  InstallUnloadSignals();
  if (options.foreground) {
    std::printf("recmgr: resident, pid %d, socket %s\n", static_cast<int>(getpid()),
                path.c_str());
    std::fflush(stdout);
  } else if (!Daemonize(path)) {
    return 1;
  }

  RecordManager manager(options, log.get());
  ServeUntilUnloaded(listener->socket.get(), manager);
  return 0;
}
