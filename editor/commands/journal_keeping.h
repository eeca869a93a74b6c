#pragma once
// Keeping a changed letter safe between saves: its journal, written a short
// while after each change, and its lock while it is open. At a load and at
// start-up the journal an ended QUARLO left is offered, and a letter that a
// running QUARLO has open is asked about first.

#include <cstdint>
#include <optional>
#include <string>

#include "editor/files/letter_files.h"
#include "editor/screen/screen.h"
#include "editor/screen/view.h"
#include "editor/text/history.h"
#include "editor/text/letter.h"
#include "platform/journal_store.h"

namespace quarlo {

// After a change the journal is written once input has been idle this long,
constexpr int kJournalIdleMs = 300;
// and at the latest this long after the first change it does not hold yet;
// two writes are never closer than that either.
constexpr int kJournalLatestMs = 1000;

struct JournalKeeping {
  bool on = false;            // from the host, at start-up
  bool bound = false;         // name, letterPath and path are the letter's
  std::string name;           // the letter's name as typed ("" new letter)
  std::string letterPath;     // its DOS path ("" new letter)
  std::string path;           // where its journal is written ("" nowhere)
  std::string locked;         // the DOS path whose lock this editor holds
  std::optional<platform::ProcessMark> lockHolder;  // who else holds the letter's
  std::string adopted;        // the recovered journal, ours to remove (it may be `path`)
  bool onDisk = false;        // path holds our journal, of the letter `written`
  Letter written;
  std::optional<std::int64_t> firstChange;  // when the journal fell behind (ms)
  std::int64_t lastInput = 0;
  std::optional<std::int64_t> lastWrite;
};

// How long the edit loop may wait for input before the journal is due:
// milliseconds (0: now), or -1 when nothing is due.
int JournalWaitMs(const JournalKeeping& journal, std::int64_t now);

// After every move of the driver, with the letter as it is now (the line
// typed on in it): a letter back at its saved text has no journal; a
// changed one is journalled when due, or at once when `writeNow` (the next
// wait is not the edit loop's). `input`: this move took an input event.
void KeepJournal(JournalKeeping& journal, platform::JournalStore& store, const Letter& now, const FileFacts& file,
                 const View& view, bool input, bool writeNow, std::int64_t nowMs);

// A letter's lock, claimed before it is loaded. Unless Keep() is called, a
// lock taken for a load that did not happen is given up again.
class LockClaim {
 public:
  LockClaim(platform::JournalStore& store, const JournalKeeping& journal, std::string path);
  ~LockClaim();
  LockClaim(const LockClaim&) = delete;
  LockClaim& operator=(const LockClaim&) = delete;
  const platform::LockAnswer& answer() const { return answer_; }
  const std::string& path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  platform::JournalStore& store_;
  std::string path_;
  platform::LockAnswer answer_;
  bool release_ = false;
  bool kept_ = false;
};

// Asks, when someone running holds the claimed lock, whether to open the
// letter anyway; false: no.
bool OpenAnyway(Screen& screen, platform::Input& input, const LockClaim& claim, const std::string& name);

// The editor's letter is now `name` at `path` (both "" for a new letter),
// with the claimed lock if any: the last letter's journal goes, and its lock
// unless it is the same letter's.
void BindJournal(JournalKeeping& journal, platform::JournalStore& store, const std::string& name,
                 const std::string& path, LockClaim* claim);

// The journals that ended QUARLOs left of the letter just loaded (or of a
// new letter at start-up): a damaged one is reported and kept aside; the
// newest sound one is offered. Y makes its letter the editor's, changed,
// one undo step from the letter as loaded; N keeps it for the next time.
void OfferJournals(Screen& screen, platform::Input& input, platform::JournalStore& store, Letter& letter, View& view,
                   FileFacts& file, History& history, JournalKeeping& journal);

// At the end: the journal goes (unless `keepJournal`) and the lock.
void EndJournal(JournalKeeping& journal, platform::JournalStore& store, bool keepJournal);

}  // namespace quarlo
