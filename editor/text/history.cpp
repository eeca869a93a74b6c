/*
 * Keeps undo and redo as differences between successive states of the letter. Note compares the
 * letter with shadow_, and Diff cuts the change down to one hunk, which becomes a new step or
 * replaces that of the open typing run. Undo and Redo apply a step's hunk in opposite directions
 * and pass the step between the two stacks. Reset has to supply the starting letter, or the first
 * Note would record all its text as a change.
 */
#include "editor/text/history.h"

#include <algorithm>

namespace quarlo {

std::size_t History::Step::Bytes() const {
  std::size_t n = sizeof(Step);
  // A file this step brought is its own; one it passes on is counted once.
  if (fileAfter != fileBefore) n += sizeof(FileFacts) + fileAfter->name.size();
  for (const auto& line : before) n += line.size() + sizeof(std::string);
  for (const auto& line : after) n += line.size() + sizeof(std::string);
  return n;
}

std::optional<History::Step> History::Diff(const Letter& before, const Letter& after) {
  // The used lines of each: the blank tail is the same in both.
  const int nb = LastUsedLine(before), na = LastUsedLine(after);
  int p = 0;
  while (p < nb && p < na && before[p + 1] == after[p + 1]) ++p;
  if (p == nb && p == na) return std::nullopt;
  // The common tail stops short of the common head, so no line counts twice. From A B C to A X Y
  // C, p and s are both 1: first is 2, before holds B and after holds X and Y.
  int s = 0;
  while (s < nb - p && s < na - p && before[nb - s] == after[na - s]) ++s;
  Step step;
  step.first = p + 1;
  for (int i = p + 1; i <= nb - s; ++i) step.before.emplace_back(before[i]);
  for (int i = p + 1; i <= na - s; ++i) step.after.emplace_back(after[i]);
  return step;
}

void History::Apply(Letter& letter, int first, std::size_t remove, const std::vector<std::string>& insert) {
  // Of the used lines, those from first on (remove of them at most) give way
  // to insert; what follows them closes up behind, and the rest is blank.
  const int used = LastUsedLine(letter);
  const int kept = std::min(first - 1, used);
  const int removed = std::min(static_cast<int>(remove), used - kept);
  // Built apart because the lines still to be copied come from letter itself.
  Letter result;
  result.SetLines(1, letter.Lines(1, kept));
  int n = kept + 1;
  for (const std::string& line : insert) {
    if (n > kLineCapacity) break;
    result.SetLine(n++, line);
  }
  result.SetLines(n, letter.Lines(kept + removed + 1, used - kept - removed));
  letter = result;
}

void History::Reset(const Letter& letter, const FileFacts& file) {
  shadow_ = letter;
  file_ = std::make_shared<const FileFacts>(file);
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
  runOpen_ = false;
}

namespace {
// True when a and b differ in line n alone.
bool OnlyLineDiffers(const Letter& a, const Letter& b, int n) {
  return a.Lines(1, n - 1) == b.Lines(1, n - 1) &&
         a.Lines(n + 1, kLineCapacity - n) == b.Lines(n + 1, kLineCapacity - n);
}
}  // namespace

void History::Note(const Letter& letter, ChangeKind kind, CursorPlace from, CursorPlace to) {
  Note(letter, *file_, kind, from, to);
}

void History::NoteFileAlone(const SharedFile& file) {
  if (!undo_.empty()) {
    Step& last = undo_.back();
    // The step's size depends on its files, so it leaves the total before the change and returns
    // after it.
    bytes_ -= last.Bytes();
    last.fileAfter = file;
    bytes_ += last.Bytes();
  }
  if (!redo_.empty()) redo_.back().fileBefore = file;
  file_ = file;
  Trim();
}

void History::Note(const Letter& letter, const FileFacts& file, ChangeKind kind, CursorPlace from, CursorPlace to) {
  const SharedFile before = file_;
  // Equal facts keep the old pointer, so steps go on sharing one FileFacts.
  if (file != *file_) {
    const auto now = std::make_shared<const FileFacts>(file);
    if (letter == shadow_) NoteFileAlone(now);
    file_ = now;
  }
  const bool inLine = kind == ChangeKind::Typing && from.line == to.line;
  if (letter == shadow_) {
    // Even without a change, a command or a cursor on another line ends the run.
    if (!inLine || from.line != runLine_) runOpen_ = false;
    return;
  }
  redo_.clear();
  const bool lineOnly = inLine && OnlyLineDiffers(shadow_, letter, from.line);
  if (lineOnly && runOpen_ && from.line == runLine_ && !undo_.empty()) {
    // The run's step becomes what changed since it began.
    Step& run = undo_.back();
    bytes_ -= run.Bytes();
    // Compared with the run's start, not the last key, so several keys on one line undo as one
    // step.
    std::optional<Step> joined = Diff(runStart_, letter);
    shadow_ = letter;
    if (!joined) {  // typed and deleted again: nothing is left of the run
      undo_.pop_back();
      runOpen_ = false;
      return;
    }
    joined->from = run.from;
    joined->to = to;
    joined->fileBefore = run.fileBefore;
    joined->fileAfter = file_;
    run = std::move(*joined);
    bytes_ += run.Bytes();
    Trim();
    return;
  }
  std::optional<Step> step = Diff(shadow_, letter);
  runOpen_ = lineOnly;
  if (runOpen_) {
    // Must come before shadow_ takes the new letter.
    runStart_ = shadow_;
    runLine_ = from.line;
  }
  shadow_ = letter;
  if (!step) return;
  step->from = from;
  step->to = to;
  step->fileBefore = before;
  step->fileAfter = file_;
  Push(std::move(*step));
}

void History::Push(Step step) {
  bytes_ += step.Bytes();
  undo_.push_back(std::move(step));
  Trim();
}

void History::Trim() {
  // bytes_ counts the undo steps alone. The oldest go first, and a single step above kMaxBytes is
  // dropped too, leaving nothing for a run to join.
  while (!undo_.empty() && (undo_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
    bytes_ -= undo_.front().Bytes();
    undo_.pop_front();
  }
  if (undo_.empty()) runOpen_ = false;
}

std::optional<Restored> History::Undo(Letter& letter) {
  runOpen_ = false;
  if (undo_.empty()) return std::nullopt;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  bytes_ -= step.Bytes();
  Apply(letter, step.first, step.after.size(), step.before);
  // Otherwise the next Note would take the undo for a new change and clear redo_.
  shadow_ = letter;
  file_ = step.fileBefore;
  const Restored restored{step.from, step.first, *file_};
  redo_.push_back(std::move(step));
  return restored;
}

std::optional<Restored> History::Redo(Letter& letter) {
  runOpen_ = false;
  if (redo_.empty()) return std::nullopt;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  Apply(letter, step.first, step.before.size(), step.after);
  shadow_ = letter;
  file_ = step.fileAfter;
  const Restored restored{step.to, step.first, *file_};
  // The step counts again once it is back in undo_, so Trim may drop older ones.
  bytes_ += step.Bytes();
  undo_.push_back(std::move(step));
  Trim();
  return restored;
}

}  // namespace quarlo
