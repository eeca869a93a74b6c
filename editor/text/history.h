#pragma once
// The undo history: each step keeps only the lines it changed, as one hunk
// of the letter's used lines, the cursor before and after it, and what was
// known of the letter's file before and after it (shared between the steps
// that leave it alone).

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/text/file_facts.h"
#include "editor/text/letter.h"

namespace quarlo {

struct CursorPlace {
  int line = 1;
  int column = 0;
  bool operator==(const CursorPlace&) const = default;
};

// How one change of the letter joins the history.
enum class ChangeKind {
  Typing,   // typing or deleting within a line: joins the run on that line
  Command,  // anything else: a step of its own
};

// What an undo or redo did: where the cursor goes, the first line changed,
// and the letter's file as it was at that point.
struct Restored {
  CursorPlace cursor;
  int firstLine;
  FileFacts file;
};

class History {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxBytes = 4u << 20;

  // Starts afresh from a letter and its file: nothing to undo or redo.
  void Reset(const Letter& letter, const FileFacts& file = {});
  // The letter and its file as they are after a step of the given kind that
  // began with the cursor at `from` and ended at `to`. Records what changed,
  // if anything; a typing change on the line of an open typing run joins
  // that run. A new change of the letter drops the steps that could have
  // been redone. A change of the file alone (a save) belongs to the point
  // the history stands at: undoing the step after it, or redoing the step
  // before it, comes back to the file so.
  void Note(const Letter& letter, const FileFacts& file, ChangeKind kind, CursorPlace from, CursorPlace to);
  // The same where the file is as the history last saw it.
  void Note(const Letter& letter, ChangeKind kind, CursorPlace from, CursorPlace to);
  // Takes the last step back (or does the one undone last again); nothing
  // when there is none.
  std::optional<Restored> Undo(Letter& letter);
  std::optional<Restored> Redo(Letter& letter);

  std::size_t undoSteps() const { return undo_.size(); }
  std::size_t redoSteps() const { return redo_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  // Lines first.. of the used lines were `before`, are now `after`.
  using SharedFile = std::shared_ptr<const FileFacts>;
  struct Step {
    int first;
    std::vector<std::string> before;
    std::vector<std::string> after;
    CursorPlace from;
    CursorPlace to;
    SharedFile fileBefore;
    SharedFile fileAfter;
    std::size_t Bytes() const;
  };
  // The file changed while the letter did not: the steps on either side of
  // where the history stands take the new one.
  void NoteFileAlone(const SharedFile& file);
  static std::optional<Step> Diff(const Letter& before, const Letter& after);
  static void Apply(Letter& letter, int first, std::size_t remove, const std::vector<std::string>& insert);
  void Push(Step step);
  void Trim();

  Letter shadow_;     // the letter as the history last saw it
  SharedFile file_ = std::make_shared<const FileFacts>();  // its file, so
  Letter runStart_;   // the letter before the open typing run began
  int runLine_ = 0;   // the line of the open typing run
  std::deque<Step> undo_;
  std::vector<Step> redo_;
  std::size_t bytes_ = 0;
  bool runOpen_ = false;
};

}  // namespace quarlo
