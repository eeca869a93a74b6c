#pragma once
// What the editor asks of the host to keep a changed letter safe between
// saves: a journal file that is always a whole letter, and a lock record
// that says who has a letter open. Journals are written crash-atomically;
// locks are made with an exclusive create and name their host, so both work
// on a directory shared over the network without file locking.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A running (or once running) QUARLO: who, where, which process, and marks
// that tell a reused process id: the boot and the process's start in clock
// ticks since boot. `since` is when it started, in seconds since the epoch.
struct ProcessMark {
  std::string user;
  std::string host;
  std::int64_t pid = 0;
  std::string boot;
  std::int64_t start = 0;
  std::int64_t since = 0;
  bool operator==(const ProcessMark&) const = default;
};

// A journal found on disk: its bytes (at most kJournalReadLimit) and when it
// was last written, as local time "DD.MM. HH:MM".
struct FoundJournal {
  std::string path;
  std::string bytes;
  std::string written;
};

constexpr std::size_t kJournalReadLimit = 64 * 1024;

// The lock of a letter: taken by us, held by someone else (and by whom), or
// none (no place for one, or locks are off).
struct LockAnswer {
  enum class State { kTaken, kHeld, kNone };
  State state = State::kNone;
  ProcessMark holder;  // kHeld
  std::string since;   // kHeld: local "HH:MM" of the holder's start
};

class JournalStore {
 public:
  virtual ~JournalStore() = default;

  // False when journals and locks are off (QUARLO_JOURNAL=off).
  virtual bool JournalsOn() = 0;
  // The journal's host path for a letter by DOS name: ".NAME.qj" beside it
  // when its directory is writable, else a file named after its path under
  // the state directory ($XDG_STATE_HOME/quarlo). `own` asks for a name of
  // this process's own under the state directory, for a letter whose usual
  // journal belongs to someone else. A new letter ("") always gets its own.
  // "" when there is no place at all.
  virtual std::string JournalPath(const std::string& dosName, bool own) = 0;
  // The journals on disk that may be a letter's (DOS name; "" for the
  // journals of new letters), newest first.
  virtual std::vector<std::string> JournalsOf(const std::string& dosName) = 0;
  // Replaces the journal whole: a crash at any moment leaves the old one or
  // the new one. Mode 0600; never follows a symlink; a name that is
  // something else than a regular file is not touched. Throws HostError.
  virtual void WriteJournal(const std::string& path, const std::string& bytes) = 0;
  // A regular file's bytes and time; nothing when it is missing or unreadable.
  virtual std::optional<FoundJournal> ReadJournal(const std::string& path) = 0;
  virtual void RemoveJournal(const std::string& path) = 0;
  // Renames a damaged journal to "NAME.qj.bad" in its directory (never over
  // an existing file); returns the new path, "" when it could not be moved.
  virtual std::string KeepJournalAside(const std::string& path, const std::string& letterName) = 0;

  // This process.
  virtual ProcessMark Self() = 0;
  // False when the process is known to have ended: on this host, its pid no
  // longer runs QUARLO started at that moment. On another host nobody can
  // tell: true.
  virtual bool MayRun(const ProcessMark& process) = 0;

  // Takes the lock of a letter (DOS name) for this process: created anew,
  // or taken over when its holder has ended. Held: someone running has it.
  virtual LockAnswer TakeLock(const std::string& dosName) = 0;
  // Gives up a lock this process holds; someone else's is left alone.
  virtual void ReleaseLock(const std::string& dosName) = 0;
};

}  // namespace platform
