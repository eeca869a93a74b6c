/*
 * Stores recovery journals for letters and takes lock files that show which process is editing a
 * letter. A journal lies beside its letter as a hidden file or, under an escaped name, in the
 * state directory; a lock lies beside the letter. Both start from PlaceOf, which turns a DOS name
 * into a directory and a file name. Journals are written to a temporary file and renamed into
 * place. Locks hold a ProcessMark, and MayRun compares it with /proc to tell a living holder from
 * one that has ended.
 */
#include "platform/journal_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/dos_files.h"
#include "platform/file_names.h"
#include "platform/process_mark.h"
#include "platform/unique_fd.h"

namespace platform::journal_files {
namespace {

constexpr std::size_t kLockReadLimit = 4096;

// Reads errno at once, so it must come directly after the failed call, before anything else can
// change errno.
[[noreturn]] void FailErrno() { throw HostError{DosErrorFromErrno(errno)}; }

// Keeps the slash, so a file name can be appended directly: "a/b.txt" gives "a/", and a bare
// "b.txt" gives "", which Openable turns into "." for system calls.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string BaseOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
std::string Openable(const std::string& dir) { return dir.empty() ? "." : dir; }

// A small file's bytes (at most limit + 1, so that a longer one shows), read
// without following a symlink and only from a regular file.
std::optional<std::string> ReadSmall(const std::string& path, std::size_t limit, struct stat* info = nullptr) {
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer. The type is then checked on
  // the open descriptor, so it describes the very file that is read.
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st;
  if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  // Reads until end of file rather than trusting st_size, which is 0 for files in /proc.
  while (bytes.size() <= limit) {
    const ssize_t n = read(fd.get(), buffer, std::min(sizeof buffer, limit + 1 - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  if (info) *info = st;
  return bytes;
}

// Makes a new or renamed directory entry last through a crash. This is a best effort: a failure is
// not reported.
void FlushDirectory(const std::string& dir) {
  UniqueFd d(open(Openable(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d) fsync(d.get());
}

void PauseFor(int milliseconds) {
  if (milliseconds <= 0) return;
  struct timespec left = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // nanosleep leaves the remaining time in its second argument, so a signal only interrupts the
  // pause and does not shorten it.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// The local time of a moment, in strftime's format.
std::string LocalTime(std::time_t when, const char* format) {
  struct tm local;
  char text[32];
  if (!localtime_r(&when, &local) || std::strftime(text, sizeof text, format, &local) == 0) return "";
  return text;
}

// Gives the first line without its line end, or "" when the file cannot be read. Callers therefore
// cannot tell a missing file from an empty one.
std::string ReadLine(const char* path) {
  const auto bytes = ReadSmall(path, 255);
  if (!bytes) return "";
  return bytes->substr(0, bytes->find('\n'));
}

// Field 22 of /proc/PID/stat: the process's start in clock ticks since boot;
// nothing when there is no such process.
std::optional<std::int64_t> StartTicks(std::int64_t pid) {
  const std::string path = pid == 0 ? "/proc/self/stat" : "/proc/" + std::to_string(pid) + "/stat";
  const auto stat = ReadSmall(path, 4096);
  if (!stat) return std::nullopt;
  // The second field is the program name in parentheses and may itself hold blanks or ")".
  // Counting starts after the last ")", where field 3 begins.
  const std::size_t close = stat->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::size_t at = close + 1;
  for (int field = 3; field <= 22; ++field) {
    at = stat->find_first_not_of(' ', at);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t end = stat->find(' ', at);
    if (field == 22) return ReadNumber(std::string_view(*stat).substr(at, end == std::string::npos ? end : end - at));
    // When the line ends early, at becomes npos and the next search fails, so a short line gives
    // nothing instead of a wrong field.
    at = end;
  }
  return std::nullopt;
}

// Gathers what identifies this process: user, host, pid, boot and start ticks. The start ticks
// tell it from a later process that was given the same pid.
ProcessMark FindCurrentProcess() {
  ProcessMark mark;
  // The login name as the session gives it, without a look into the user
  // database at start-up; else the database's; else the number.
  const char* user = std::getenv("USER");
  if (!user || !*user) user = std::getenv("LOGNAME");
  if (user && *user) mark.user = user;
  else if (const struct passwd* pw = getpwuid(getuid()); pw && pw->pw_name) mark.user = pw->pw_name;
  else mark.user = std::to_string(getuid());
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) mark.host = host;
  mark.pid = getpid();
  mark.boot = ReadLine("/proc/sys/kernel/random/boot_id");
  mark.start = StartTicks(0).value_or(0);
  // When this process started, from its start since boot and the uptime.
  double uptime = 0;
  if (std::FILE* f = std::fopen("/proc/uptime", "re")) {
    if (std::fscanf(f, "%lf", &uptime) != 1) uptime = 0;
    std::fclose(f);
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  // Start ticks count from boot, so running time is uptime minus start: with an uptime of 1000 s,
  // a start of 95000 and 100 ticks a second, the process has run for 50 s. If either figure is
  // missing, since is simply now.
  const double running = ticks > 0 && uptime > 0 ? uptime - static_cast<double>(mark.start) / ticks : 0;
  mark.since = static_cast<std::int64_t>(std::time(nullptr)) - static_cast<std::int64_t>(std::max(running, 0.0));
  return mark;
}

// A path as one file name in the state directory: letters, digits, "-",
// "_" and "." stay, every other byte is %XX; a very long one keeps its start
// and a hash of the whole.
std::string EscapedPath(const std::string& path) {
  std::string name;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      name += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      name += hex;
    }
  }
  if (name.size() <= 160) return name;
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
  char tail[24];
  std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(hash));
  return name.substr(0, 100) + tail;
}

// Where a letter (DOS name) is on disk: its directory (as typed, with "/"),
// that directory made absolute, and its file name.
struct LetterPlace {
  std::string dir;
  std::string absolute;
  std::string base;
};
std::optional<LetterPlace> PlaceOf(const std::string& dosName) {
  std::string path;
  try {
    path = dos_files::ResolvePath(dosName);
  } catch (const HostError&) {
    return std::nullopt;
  }
  LetterPlace place{DirectoryOf(path), "", BaseOf(path)};
  if (place.base.empty()) return std::nullopt;
  // Only the directory is resolved, so it must exist but the letter need not. Resolving it gives
  // the same state file name whichever relative path or symlinked directory led there. realpath
  // allocates the result, which is released with free.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(Openable(place.dir).c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  // The root directory already ends in a slash; a second one would give the same letter another
  // escaped name.
  place.absolute = std::string(real.get()) + (std::string(real.get()) == "/" ? "" : "/") + place.base;
  return place;
}

// Creating or renaming a file needs both write and search permission on the directory.
bool Writable(const std::string& dir) { return access(Openable(dir).c_str(), W_OK | X_OK) == 0; }

std::string WithSlash(const std::string& dir) { return dir.empty() || dir.back() == '/' ? dir : dir + "/"; }

// Makes each parent in turn: for "/a/b/c" first "/a", then "/a/b", then the whole. The search
// starts at 1 to step over the leading slash. Directories that exist are accepted; new ones are
// open to their owner only.
void MakeDirectories(const std::string& dir) {
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
    if (mkdir(dir.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) FailErrno();
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) FailErrno();
}

// Uses lstat, so a symlink does not count as regular. When the answer is true, st is filled and
// callers may use its times.
bool IsRegular(const std::string& path, struct stat* st) { return lstat(path.c_str(), st) == 0 && S_ISREG(st->st_mode); }

// Writes a whole small file under a name of its own that must not exist;
// 0 or errno. It is removed again when the write fails.
int CreateWith(const std::string& path, const std::string& bytes, mode_t mode) {
  UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!fd) return errno;
  int err = WriteAll(fd.get(), bytes);
  // An error on closing counts as a failed write, since some file systems report a full disk only
  // then.
  if (err == 0) err = fd.Close();
  if (err != 0) unlink(path.c_str());
  return err;
}

// The letter "dir/A.TXT" is locked by "dir/.A.TXT.ql".
std::string LockPath(const LetterPlace& place) { return place.dir + "." + place.base + ".ql"; }

}  // namespace

std::string StateDirectory(const char* xdgStateHome, const char* home) {
  // A relative XDG_STATE_HOME is ignored, as the XDG base directory specification demands, and the
  // home directory is used instead.
  if (xdgStateHome && *xdgStateHome == '/') return WithSlash(xdgStateHome) + "quarlo";
  if (home && *home) return WithSlash(home) + ".local/state/quarlo";
  return "";
}

ProcessMark CurrentProcess() {
  // Worked out once and kept, so the lock record and later comparisons in this run use the same
  // values; since is computed from the clock and could differ by a second if worked out again.
  static const ProcessMark mark = FindCurrentProcess();
  return mark;
}

// With own false the journal goes beside the letter when that directory is writable, else to the
// state directory. With own true it goes to the state directory with the pid in its name, as in
// "%2Fhome%2FA.TXT.42.qj", so that two processes do not share it. An empty result means there is
// no place for a journal.
std::string JournalPath(const Places& places, const std::string& dosName, bool own) {
  if (!places.on) return "";
  const std::string state = places.stateDirectory.empty() ? "" : WithSlash(places.stateDirectory);
  const ProcessMark self = CurrentProcess();
  if (dosName.empty())
    return state.empty() ? "" : state + "unnamed." + EscapedPath(self.host) + "." + std::to_string(self.pid) + ".qj";
  const auto place = PlaceOf(dosName);
  if (!place) return "";
  if (!own && Writable(place->dir)) return place->dir + "." + place->base + ".qj";
  if (state.empty()) return "";
  return state + EscapedPath(place->absolute) + (own ? "." + std::to_string(self.pid) : "") + ".qj";
}

// Looks in both places JournalPath can choose and returns the newest first. For an unnamed letter
// it takes the journals of every host and pid, not just this process's.
std::vector<std::string> JournalsOf(const Places& places, const std::string& dosName) {
  if (!places.on) return {};
  struct Found {
    std::string path;
    struct timespec modified;
  };
  std::vector<Found> found;
  struct stat st;
  std::string prefix = "unnamed.";
  if (!dosName.empty()) {
    const auto place = PlaceOf(dosName);
    if (!place) return {};
    const std::string beside = place->dir + "." + place->base + ".qj";
    if (IsRegular(beside, &st)) found.push_back({beside, st.st_mtim});
    prefix = EscapedPath(place->absolute) + ".";
  }
  if (!places.stateDirectory.empty()) {
    const std::string state = WithSlash(places.stateDirectory);
    if (DIR* d = opendir(state.c_str())) {
      while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // The prefix ends in ".", so only "qj" has to follow it. The length check also keeps the
        // subtraction for middle from wrapping below zero.
        if (name.size() < prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.compare(name.size() - 2, 2, "qj") != 0) continue;
        // Ours for a named letter: PREFIX qj, or PREFIX digits.qj.
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 2);
        // For the prefix "X." the name "X.42.qj" leaves "42." and is taken, while "X.OLD.qj"
        // leaves "OLD." and belongs to another letter.
        if (!dosName.empty() && !middle.empty() &&
            (middle.back() != '.' || !ReadNumber(middle.substr(0, middle.size() - 1))))
          continue;
        if (IsRegular(state + name, &st)) found.push_back({state + name, st.st_mtim});
      }
      closedir(d);
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.modified.tv_sec != b.modified.tv_sec ? a.modified.tv_sec > b.modified.tv_sec
                                                  : a.modified.tv_nsec > b.modified.tv_nsec;
  });
  std::vector<std::string> paths;
  for (const Found& f : found) paths.push_back(f.path);
  return paths;
}

// The bytes go to PATH.tmp, are flushed, and only then renamed over the journal, so an interrupted
// write leaves the previous journal whole. Throws HostError on failure.
void WriteJournal(const Places& places, const std::string& path, const std::string& bytes) {
  dos_files::IgnoreFileSizeSignal();
  const std::string dir = DirectoryOf(path);
  if (!places.stateDirectory.empty() && WithSlash(dir) == WithSlash(places.stateDirectory))
    MakeDirectories(places.stateDirectory);
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw HostError{dos_error::kPathFileAccessError};
  const std::string temporary = path + ".tmp";
  // A temporary file left by an interrupted run would make the exclusive create below fail.
  unlink(temporary.c_str());
  UniqueFd fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) FailErrno();
  // Removes the temporary file on each way out before the rename has succeeded, exceptions
  // included.
  struct Remover {
    const std::string& name;
    bool keep = false;
    ~Remover() {
      if (!keep) unlink(name.c_str());
    }
  } remover{temporary};
  // With a test pause set, the bytes are written in two halves with a pause between and another
  // before the rename, so a test can step in at either point. Otherwise the first write takes
  // everything and the second is empty.
  const std::size_t half = places.testPauseMs > 0 ? bytes.size() / 2 : bytes.size();
  int err = WriteAll(fd.get(), std::string_view(bytes).substr(0, half));
  PauseFor(places.testPauseMs);
  if (err == 0) err = WriteAll(fd.get(), std::string_view(bytes).substr(half));
  // The data must be on disk before the rename; otherwise a crash could leave the new name
  // pointing at incomplete contents.
  if (err == 0 && fdatasync(fd.get()) != 0) err = errno;
  if (err == 0) err = fd.Close();
  if (err != 0) throw HostError{DosErrorFromErrno(err)};
  PauseFor(places.testPauseMs);
  if (rename(temporary.c_str(), path.c_str()) != 0) FailErrno();
  remover.keep = true;
  FlushDirectory(dir);
}

std::optional<FoundJournal> ReadJournal(const std::string& path) {
  struct stat st;
  auto bytes = ReadSmall(path, kJournalReadLimit, &st);
  if (!bytes) return std::nullopt;
  return FoundJournal{path, std::move(*bytes), LocalTime(st.st_mtim.tv_sec, "%d.%m. %H:%M")};
}

void RemoveJournal(const std::string& path) {
  struct stat st;
  if (IsRegular(path, &st)) unlink(path.c_str());
  // Also clears the temporary file that an interrupted WriteJournal may have left.
  unlink((path + ".tmp").c_str());
}

// Moves a journal to NAME.qj.bad, then .bad2 up to .bad9, and returns the new path, or "" when it
// stays where it was. link fails on a name in use, so an earlier kept journal is not overwritten.
std::string KeepJournalAside(const std::string& path, const std::string& letterName) {
  const std::string dir = DirectoryOf(path);
  const std::string base = letterName.empty() ? "unnamed" : file_names::ToDisk(letterName);
  for (int n = 1; n <= 9; ++n) {
    const std::string aside = dir + base + ".qj.bad" + (n == 1 ? "" : std::to_string(n));
    if (link(path.c_str(), aside.c_str()) == 0) {
      unlink(path.c_str());
      FlushDirectory(dir);
      return aside;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links: a rename, where the name is free.
    struct stat st;
    if (lstat(aside.c_str(), &st) != 0 && errno == ENOENT && rename(path.c_str(), aside.c_str()) == 0) return aside;
    return "";
  }
  return "";
}

// Errs towards true when it cannot know: /proc says nothing about another host. On this host a
// different boot means the process has ended, and a pid counts only together with its start ticks,
// because pids are used again.
bool MayRun(const ProcessMark& process) {
  const ProcessMark self = CurrentProcess();
  if (process.host != self.host) return true;
  if (process.boot != self.boot) return false;
  if (process.pid == self.pid) return process.start == self.start;
  const auto start = StartTicks(process.pid);
  if (!start || *start != process.start) return false;
  // The same process, but it may run another program by now.
  return ReadLine(("/proc/" + std::to_string(process.pid) + "/comm").c_str()) == ReadLine("/proc/self/comm");
}

LockAnswer TakeLock(const std::string& dosName) {
  const auto place = PlaceOf(dosName);
  if (!place || !Writable(place->dir)) return {};
  const ProcessMark self = CurrentProcess();
  const std::string lock = LockPath(*place);
  const std::string record = LockRecordBytes(self);
  // The record is first written whole under a name of its own and then linked to the lock name.
  // The lock so appears complete, and link fails if the name already exists.
  const std::string mine = lock + "." + std::to_string(self.pid);
  // A lock that vanished, or was removed because its holder has ended, leads to another try. After
  // four the caller gets the default answer, as when the directory is not writable.
  for (int attempt = 0; attempt < 4; ++attempt) {
    unlink(mine.c_str());
    if (CreateWith(mine, record, 0644) != 0) return {};
    const int linked = link(mine.c_str(), lock.c_str()) == 0 ? 0 : errno;
    unlink(mine.c_str());
    if (linked == 0) return {LockAnswer::State::kTaken, {}, ""};
    // A file system without hard links: the exclusive create alone.
    if (linked != EEXIST && CreateWith(lock, record, 0644) == 0) return {LockAnswer::State::kTaken, {}, ""};
    const auto bytes = ReadSmall(lock, kLockReadLimit);
    if (!bytes && errno == ENOENT) continue;  // gone meanwhile
    const auto holder = bytes ? ReadLockRecord(*bytes) : std::nullopt;
    // Taking a lock this process already holds succeeds again.
    if (holder && *holder == self) return {LockAnswer::State::kTaken, {}, ""};
    if (holder && MayRun(*holder))
      return {LockAnswer::State::kHeld, *holder, LocalTime(static_cast<std::time_t>(holder->since), "%H:%M")};
    // Stale (its process has ended) or not a lock record at all: taken over.
    struct stat st;
    if (!IsRegular(lock, &st)) return {};
    unlink(lock.c_str());
  }
  return {};
}

void ReleaseLock(const std::string& dosName) {
  const auto place = PlaceOf(dosName);
  if (!place) return;
  const std::string lock = LockPath(*place);
  const auto bytes = ReadSmall(lock, kLockReadLimit);
  const auto holder = bytes ? ReadLockRecord(*bytes) : std::nullopt;
  // Only this process's own record is removed; a lock that names another holder, or cannot be read
  // as a record, stays.
  if (holder && *holder == CurrentProcess()) unlink(lock.c_str());
}

}  // namespace platform::journal_files
