/*
 * Writes a changed letter to a journal between saves, holds the letter's lock, and offers journals
 * found for the same letter. A load goes through LockClaim, OpenAnyway, BindJournal and
 * OfferJournals in that order, since OfferJournals does nothing until BindJournal has set the
 * paths. From then on KeepJournal compares the letter with what was last written, and
 * JournalWaitMs tells it whether a write is due. JournalKeeping carries the state between these
 * calls, and EndJournal drops the binding.
 */
#include "editor/commands/journal_keeping.h"

#include <algorithm>
#include <vector>

#include "editor/dialogs/line_input.h"
#include "editor/files/journal.h"
#include "editor/text/shorten.h"

namespace quarlo {
namespace {

// The name of a letter without its drive and directories.
std::string BaseName(const std::string& name) {
  const std::size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole path comes back.
std::string HostBaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A message of fixed words around names, on one row: the longest name is
// shortened in the middle until the whole fits in 80 columns.
std::string FitOnRow(const std::vector<std::string>& words, std::vector<std::string> names) {
  auto length = [&] {
    std::size_t n = 0;
    for (const auto& w : words) n += w.size();
    for (const auto& name : names) n += name.size();
    return n;
  };
  while (length() > 80) {
    auto longest = std::max_element(names.begin(), names.end(),
                                     [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    // Once the longest name is down to 5 characters the loop gives up, so the row can still be
    // longer than 80.
    if (longest->size() <= 5) break;
    *longest = ShortenMiddle(*longest, longest->size() - 1);
  }
  std::string text;
  // Callers pass one word more than names, using "" where the row starts or ends with a name.
  for (std::size_t i = 0; i < words.size(); ++i) text += words[i] + (i < names.size() ? names[i] : "");
  return text;
}

// A Y/N question on the message line (Esc is no), cleared once answered.
bool AskThenClear(Screen& screen, platform::Input& input, const std::string& question) {
  const bool yes = AskYesNo(screen, input, question);
  ClearMessageLine(screen);
  return yes;
}

// True when a running QUARLO may still be writing a journal: its process
// runs, or on another host, where that cannot be seen, it holds the lock.
bool StillHeld(platform::JournalStore& store, const platform::ProcessMark& owner, const JournalKeeping& journal,
               const platform::ProcessMark& self) {
  if (!store.MayRun(owner)) return false;
  // On this host MayRun has settled it; an owner on another host counts only if it is the lock
  // holder BindJournal noted.
  return owner.host == self.host || (journal.lockHolder && *journal.lockHolder == owner);
}

// Removes the journal of ours and the recovered one, when there are.
void RemoveJournals(JournalKeeping& journal, platform::JournalStore& store) {
  if (journal.onDisk) store.RemoveJournal(journal.path);
  if (!journal.adopted.empty()) store.RemoveJournal(journal.adopted);
  journal.onDisk = false;
  journal.adopted.clear();
}

}  // namespace

int JournalWaitMs(const JournalKeeping& journal, std::int64_t now) {
  if (!journal.firstChange) return -1;
  // With the first change at 10000 and the last input at 10200, the write is due at min(11000,
  // 10500) = 10500. A last write at 9800 moves that to 10800, so a call at 10600 returns 200. An
  // overdue write gives 0.
  std::int64_t due = std::min(*journal.firstChange + kJournalLatestMs, journal.lastInput + kJournalIdleMs);
  if (journal.lastWrite) due = std::max(due, *journal.lastWrite + kJournalLatestMs);
  return static_cast<int>(std::clamp<std::int64_t>(due - now, 0, kJournalLatestMs));
}

void KeepJournal(JournalKeeping& journal, platform::JournalStore& store, const Letter& now, const FileFacts& file,
                 const View& view, bool input, bool writeNow, std::int64_t nowMs) {
  if (!journal.on || journal.path.empty()) return;
  if (input) journal.lastInput = nowMs;
  if (!LetterChanged(file, now)) {
    RemoveJournals(journal, store);
    journal.firstChange.reset();
    return;
  }
  // The disk already has this text, in our journal or else in the letter's file, so nothing is
  // due.
  if (now == (journal.onDisk ? journal.written : file.savedText)) {
    journal.firstChange.reset();
    return;
  }
  // Later changes leave this time alone, so steady typing cannot keep putting the write off.
  if (!journal.firstChange) journal.firstChange = nowMs;
  if (!writeNow && JournalWaitMs(journal, nowMs) > 0) return;
  JournalRecord record{store.Self(), file.name,  file.format, view.currentLine, view.cursorColumn,
                       view.topLine,  now};
  // Set before the attempt, so that a failed write also starts the one-second gap; firstChange
  // stays set and keeps the write due.
  journal.lastWrite = nowMs;
  try {
    store.WriteJournal(journal.path, JournalBytes(record));
  } catch (const platform::HostError&) {
    return;  // tried again a second later
  }
  journal.onDisk = true;
  journal.written = now;
  journal.firstChange.reset();
  // The recovered journal goes only after our own write has succeeded, so its text stays on disk
  // throughout. If both have the same path, the write has already replaced it and removing it
  // would lose the new journal.
  if (!journal.adopted.empty() && journal.adopted != journal.path) store.RemoveJournal(journal.adopted);
  journal.adopted.clear();
}

LockClaim::LockClaim(platform::JournalStore& store, const JournalKeeping& journal, std::string path)
    : store_(store), path_(std::move(path)) {
  if (!journal.on || path_.empty()) return;
  answer_ = store_.TakeLock(path_);
  // A lock this editor held already stays held whatever becomes of the load.
  release_ = answer_.state == platform::LockAnswer::State::kTaken && journal.locked != path_;
}

LockClaim::~LockClaim() {
  if (release_ && !kept_) store_.ReleaseLock(path_);
}

bool OpenAnyway(Screen& screen, platform::Input& input, const LockClaim& claim, const std::string& name) {
  const platform::LockAnswer& lock = claim.answer();
  if (lock.state != platform::LockAnswer::State::kHeld) return true;
  CursorToMessageLine(screen);
  return AskThenClear(screen, input,
                      FitOnRow({"", " is being edited by ", " on ", " since " + lock.since + "! Open it anyway (Y/N)?"},
                               {name, lock.holder.user, lock.holder.host}));
}

void BindJournal(JournalKeeping& journal, platform::JournalStore& store, const std::string& name,
                 const std::string& path, LockClaim* claim) {
  if (!journal.on) return;
  // Must come before journal.path changes below, as it removes the last letter's journal by that
  // path.
  RemoveJournals(journal, store);
  const bool taken = claim && claim->answer().state == platform::LockAnswer::State::kTaken;
  const bool heldByOther = claim && claim->answer().state == platform::LockAnswer::State::kHeld;
  // Loading the same letter again takes the lock already held, which must then not be released
  // here.
  if (!journal.locked.empty() && !(taken && journal.locked == path)) store.ReleaseLock(journal.locked);
  journal.locked = taken ? path : "";
  journal.lockHolder.reset();
  if (heldByOther) journal.lockHolder = claim->answer().holder;
  // The lock now belongs to journal.locked, so the claim's destructor must leave it alone.
  if (claim) claim->Keep();
  journal.bound = true;
  journal.name = name;
  journal.letterPath = path;
  journal.path = store.JournalPath(path, heldByOther);
  journal.onDisk = false;
  journal.firstChange.reset();
  // The last letter's write time must not delay the first journal of this one.
  journal.lastWrite.reset();
}

void OfferJournals(Screen& screen, platform::Input& input, platform::JournalStore& store, Letter& letter, View& view,
                   FileFacts& file, History& history, JournalKeeping& journal) {
  if (!journal.on || !journal.bound) return;
  const platform::ProcessMark self = store.Self();
  const std::string shown = journal.name.empty() ? "New letter" : journal.name;
  bool ourNameTaken = false;
  for (const std::string& found : store.JournalsOf(journal.letterPath)) {
    if (found == journal.path && journal.onDisk) continue;
    const std::optional<platform::FoundJournal> read = store.ReadJournal(found);
    if (!read) continue;
    const std::optional<JournalRecord> record = ReadJournalBytes(read->bytes);
    if (!record) {
      const std::string aside = store.KeepJournalAside(found, BaseName(journal.name));
      if (!aside.empty())
        ShowMessage(screen, FitOnRow({"Journal of ", " is damaged and was kept as ", ""}, {shown, HostBaseName(aside)}));
      continue;
    }
    if (record->owner == self) {
      store.RemoveJournal(found);  // an old one of ours: its letter was left
      continue;
    }
    if (StillHeld(store, record->owner, journal, self)) {
      ourNameTaken = ourNameTaken || found == journal.path;
      continue;
    }
    CursorToMessageLine(screen);
    if (!AskThenClear(
            screen, input,
            FitOnRow({"", " was not saved when QUARLO ended at " + read->written + "! Recover it (Y/N)?"}, {shown}))) {
      // The declined journal stays on disk, and if it sits at our path we need another. The loop
      // ends here, so no further journal is offered.
      ourNameTaken = ourNameTaken || found == journal.path;
      break;
    }
    const CursorPlace at{view.currentLine, view.cursorColumn};
    // Noted before the text is replaced, so that undo leads back to the letter as loaded.
    history.Note(letter, file, ChangeKind::Command, at, at);
    letter = record->text;
    // A named letter keeps the format it already has; only a new one takes the journal's.
    if (journal.name.empty()) file.format = record->format;
    // The cursor's line stays on the screen, whatever its height now.
    view.topLine = std::clamp(record->top, std::max(1, record->line - TextRows(screen) + 1),
                              std::min(record->line, LastTopLine(screen)));
    view.currentLine = record->line;
    view.cursorColumn = record->column;
    view.cursorRow = view.RowOf(view.currentLine);
    view.editLine = letter[view.currentLine];
    screen.savedCursorRow = view.cursorRow;
    screen.savedCursorColumn = view.cursorColumn + 1;
    // Not removed yet: KeepJournal does that once the recovered text is in our own journal, or
    // when the letter is back at its saved text.
    journal.adopted = found;
    RedrawTextArea(screen, letter, view);
    break;
  }
  // Chosen after the loop, because the comparisons in it need the path BindJournal set.
  if (ourNameTaken) journal.path = store.JournalPath(journal.letterPath, true);
}

void EndJournal(JournalKeeping& journal, platform::JournalStore& store, bool keepJournal) {
  if (!journal.on) return;
  if (!keepJournal) RemoveJournals(journal, store);
  // The lock is given up even when the journal is kept.
  if (!journal.locked.empty()) store.ReleaseLock(journal.locked);
  journal.locked.clear();
  // Should the editor go on after all, the journal and lock are taken anew.
  journal.bound = false;
  // An empty path makes KeepJournal return at once until BindJournal sets a new one.
  journal.path.clear();
}

}  // namespace quarlo
