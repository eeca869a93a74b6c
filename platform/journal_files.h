#pragma once
// Journals and locks on a Linux file system (see JournalStore).
//
// A journal is replaced whole: a new file beside it (mode 0600, created
// exclusively, never through a symlink), its data synced, renamed over the
// old one, and the directory synced, so that after a crash or a power loss
// the name holds either the old journal or the new one, never a part.
// A lock is a record written to a file of its own and then hard-linked to
// the lock's name, which fails when the name exists: an exclusive create
// that also holds on NFS, and the lock is never seen half written.

#include <optional>
#include <string>
#include <vector>

#include "platform/journal_store.h"

namespace platform::journal_files {

struct Places {
  bool on = true;
  // $XDG_STATE_HOME/quarlo or ~/.local/state/quarlo; "" when neither is set.
  std::string stateDirectory;
  // For the crash tests: a pause of this many milliseconds in the middle of
  // writing a journal and again between its sync and its rename.
  int testPauseMs = 0;
};

// The state directory for the environment's values (null: unset).
std::string StateDirectory(const char* xdgStateHome, const char* home);
// This process, worked out once.
ProcessMark CurrentProcess();

std::string JournalPath(const Places& places, const std::string& dosName, bool own);
std::vector<std::string> JournalsOf(const Places& places, const std::string& dosName);
void WriteJournal(const Places& places, const std::string& path, const std::string& bytes);
std::optional<FoundJournal> ReadJournal(const std::string& path);
void RemoveJournal(const std::string& path);
std::string KeepJournalAside(const std::string& path, const std::string& letterName);
bool MayRun(const ProcessMark& process);
LockAnswer TakeLock(const std::string& dosName);
void ReleaseLock(const std::string& dosName);

}  // namespace platform::journal_files
