#include "editor/commands/search_replace.h"

#include "editor/core/edit_loop.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/core/video.h"
#include "editor/dialogs/line_input.h"

namespace quarlo {
namespace {

constexpr std::size_t kBreakColumn = 78;

// No phrase to look for: say so, sound the error tone, wait for any key.
Next ReportNoSearchText(EditorState& s, const std::string& text) {
  ClearMessageLine(s);
  PutText(s, text + kPressEnterText, 25, 1, s.messageAttribute);
  ErrorTone(s);
  WaitKey(s);
  return Next::ResumeEditing;
}

void ShowMessageLine(EditorState& s, const std::string& text) {
  ClearMessageLine(s);
  PutText(s, text, 25, 1, s.messageAttribute);
}

// One run of ReplaceText: the two words, the range and the line worked on.
struct ReplaceRun {
  std::string oldWord;
  std::string newWord;
  int last = 0;
  int line = 0;
  int cursorLine = 0;
};

void RedrawLineIfShown(EditorState& s, int i) {
  if (i >= s.topLine && i <= s.bottomLine) WriteLineOnRow(s, s.letterLines[i], i - s.topLine + 1);
}

// t is longer than a line: continuation lines are opened below the line
// worked on, each pushing the letter's last line out.
void BreakLongLine(EditorState& s, ReplaceRun& run, std::string t) {
  while (t.size() > static_cast<std::size_t>(kLineWidth)) {
    if (run.line >= kLineCapacity) {
      // No line left for the continuation: line 312 keeps its text.
      s.currentLine = run.cursorLine;
      throw Failure{FailureStep::ReplaceText, dos_error::kSubscriptOutOfRange};
    }
    s.currentLine = run.line + 1;
    OpenLineAtCursor(s);
    const std::size_t blank = t.find_last_of(' ', kBreakColumn - 1);
    const std::size_t b = blank == std::string::npos ? kBreakColumn : blank + 1;
    StoreFixedWidth(s.letterLines[run.line], t.substr(0, b));
    t.erase(0, b);
    RedrawLineIfShown(s, run.line);
    ++run.line;
    ++run.last;
  }
  StoreFixedWidth(s.letterLines[run.line], t);
}

}  // namespace

std::string ReplaceInLine(const std::string& text, const std::string& oldWord, const std::string& newWord) {
  std::string t = text;
  std::size_t from = 0;
  for (std::size_t p; !oldWord.empty() && (p = t.find(oldWord, from)) != std::string::npos;) {
    t.replace(p, oldWord.size(), newWord);
    from = p + newWord.size();  // the substitute is not searched again
  }
  return TrimTrailingBlanks(t) + " ";
}

Next EnterSearchText(EditorState& s) {
  s.searchText.clear();
  AskOnMessageLine(s, "Enter search word or phrase---> ");
  s.searchText = s.inputText;
  return Next::RunMenu;
}

Next FindNext(EditorState& s) {
  if (s.searchText.empty()) return ReportNoSearchText(s, "No Search word or phrase!! ");
  ShowMessageLine(s, "Searching for-->" + s.searchText);
  FindLastUsedLine(s);
  std::size_t from = static_cast<std::size_t>(s.cursorColumn) + 1;  // one after the cursor
  for (int i = s.currentLine; i <= s.lastUsedLine; ++i, from = 0) {
    const std::size_t p = s.letterLines[i].find(s.searchText, from);
    if (p == std::string::npos) continue;
    s.cursorColumn = static_cast<int>(p);
    s.highlightColumn = static_cast<int>(p) + 1;
    s.highlightLine = i;
    s.highlightPending = true;
    s.savedLine = s.currentLine;
    s.targetLine = i;
    return JumpToTarget(s);
  }
  // Written after editing has resumed, so that the status line does not
  // wipe it at once: it stays until the status line is next drawn.
  ResumeEditing(s);
  ShowMessageLine(s, "Search word not found");
  MakeTextColoursCurrent(s);
  return Next::EditLoop;
}

Next HighlightMatches(EditorState& s) {
  if (s.searchText.empty()) return ReportNoSearchText(s, "No Search phrase or word!! ");
  ShowMessageLine(s, "Highlighting-->" + s.searchText);
  const std::size_t length = s.searchText.size();
  for (int i = s.topLine; i <= s.bottomLine; ++i) {
    const std::string& line = s.letterLines[i];
    for (std::size_t p = line.find(s.searchText); p != std::string::npos; p = line.find(s.searchText, p + 1))
      PutText(s, line.substr(p, length), i - s.topLine + 1, static_cast<int>(p) + 1, s.highlightAttribute);
  }
  return Next::ResumeEditing;
}

Next ReplaceText(EditorState& s) {
  ReplaceRun run;
  AskOnMessageLine(s, "Word to Replace->");
  run.oldWord = s.inputText;
  if (run.oldWord.empty()) return Next::ResumeEditing;
  AskOnMessageLine(s, "Substitute word->");
  run.newWord = s.inputText;

  AskOnMessageLine(s, "Starting line (DEFAULT=1)? ");
  int first = ReadTypedNumber(s.inputText, FailureStep::ReplaceRange);
  AskAtCursor(s, "    Ending line (DEFAULT=END)?");
  run.last = ReadTypedNumber(s.inputText, FailureStep::ReplaceRange);
  if (first == 0) {
    first = 1;
  } else if (first < 1 || first > kLineCapacity) {
    return Next::ResumeEditing;
  }
  if (run.last == 0) {
    // The default end is not compared with the start: line first alone is done.
    FindLastUsedLine(s);
    run.last = s.lastUsedLine;
  } else if (first > run.last || run.last > kLineCapacity) {
    return Next::ResumeEditing;
  }

  run.cursorLine = s.currentLine;
  ClearMessageLine(s);
  PutText(s, "*** Now Substituting word ***", 25, 25, s.messageAttribute + 128);
  for (run.line = first;; ++run.line) {
    const std::string t = ReplaceInLine(s.letterLines[run.line], run.oldWord, run.newWord);
    if (t.size() <= static_cast<std::size_t>(kLineWidth)) {
      StoreFixedWidth(s.letterLines[run.line], t);
    } else {
      BreakLongLine(s, run, t);
    }
    RedrawLineIfShown(s, run.line);
    if (run.line >= run.last || run.line >= kLineCapacity) break;
  }
  s.currentLine = run.cursorLine;
  return Next::ResumeEditing;
}

}  // namespace quarlo
