/*
 * Refills paragraphs to the format width, either one paragraph or the whole letter, and lets the
 * user set the format and wrap widths. New lines are built in a holding buffer whose index k
 * matches the letter line they will become, and the letter is overwritten only once the buffer is
 * complete. An overfull buffer therefore raises a failure before any refilled line reaches the
 * letter. Afterwards the view is moved if needed and the text redrawn.
 */
#include "editor/commands/formatting.h"

#include <algorithm>

#include "editor/core/edit_loop.h"
#include "editor/core/screen.h"
#include "editor/core/shared_ops.h"
#include "editor/core/video.h"
#include "editor/dialogs/colours.h"
#include "editor/dialogs/line_input.h"

namespace quarlo {
namespace {

constexpr int kLastWorkEntry = kWorkLineCount - 1;  // 336

const std::string kWholeLetterNotice = " *** Formatting entire letter *** ";
const std::string kParagraphNotice = " *** Formatting current paragraph *** ";

// Holding-buffer entry k; an index past the buffer is the capacity failure.
std::string& WorkEntry(EditorState& s, int k) {
  if (k < 0 || k > kLastWorkEntry) throw Failure{FailureStep::FormatText, dos_error::kSubscriptOutOfRange};
  return s.workLines[static_cast<std::size_t>(k)];
}

// An empty string counts as blank too.
bool IsBlankLine(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

bool IsMarkerLine(const std::string& line) { return !line.empty() && (line[0] == '|' || line[0] == '\\'); }

// The pointer to member lets AskWidth read and change either width with the same code.
struct WidthSetting {
  const char* prompt;
  int low, high;
  int EditorState::*width;
  FailureStep step;
};

const WidthSetting kFormatWidthSetting = {"Select a FORMATTING width between 32 and 79 (current=", 32, 79,
                                          &EditorState::formatWidth, FailureStep::SetFormatWidth};
const WidthSetting kWrapWidthSetting = {"Select a width for WORD WRAP between 25 and 79 (current =", 25,
                                        79, &EditorState::wrapWidth, FailureStep::SetWrapWidth};

Next AskWidth(EditorState& s, const WidthSetting& setting) {
  AskOnMessageLine(s, setting.prompt + FormatPrintedNumber(s.*setting.width) + ") ");
  if (s.inputText.empty()) return Next::RunMenu;
  const int v = ReadTypedNumber(s.inputText, setting.step);
  // A number outside the limits is dropped without a message and the old width stays: 80 changes
  // nothing, 79 is accepted.
  if (v >= setting.low && v <= setting.high) s.*setting.width = v;
  return Next::RunMenu;
}

// The overlay's state is read from the screen itself, by the colour of one cell, so this must be
// asked before that cell is redrawn.
bool LineNumbersShown(EditorState& s) { return ReadAttribute(s, 1, 8) == s.highlightAttribute; }

// Whole letter: blank and marker lines where a paragraph would begin keep
// their place; every paragraph is refilled; runs of blanks collapse.
Next FormatWholeLetter(EditorState& s, int lastLine) {
  PutText(s, kWholeLetterNotice, 25, 26, s.messageAttribute + 128);
  int k = 1;
  WorkEntry(s, k).clear();
  int i = 1;
  while (i <= lastLine && k <= kLineCapacity) {
    const std::string& line = s.letterLines[i];
    if (IsBlankLine(line) || IsMarkerLine(line)) {
      WorkEntry(s, k) = line;
      ++k;
      WorkEntry(s, k).clear();
      ++i;
    } else {
      // Only the end is used. The start could reach back over marker lines already copied, since a
      // paragraph is bounded by blank lines alone. For the same reason a marker line inside a
      // paragraph is refilled with it.
      const int end = FindParagraph(s, i).end;
      k = RefillLines(s, i, end, k);
      i = end + 1;
    }
  }
  WriteBackFormatted(s, 1, k, true);
  s.currentLine = 1;
  s.cursorColumn = 0;
  return AdjustViewAfterFormat(s, 1);
}

// Nothing to refill: the overlay goes, and the line is brought into view.
Next LeaveParagraphAlone(EditorState& s) {
  if (LineNumbersShown(s)) ToggleLineNumbers(s);
  if (s.currentLine < s.topLine || s.currentLine > s.bottomLine) {
    s.topLine = std::min(s.currentLine, kLastTopLine);
    s.bottomLine = s.topLine + 23;
    RedrawTextArea(s);
  }
  return Next::ResumeEditing;
}

Next FormatParagraph(EditorState& s, int lastLine) {
  if (!s.formatAtCursor) {
    ShowLineNumbers(s);
    AskAtCursor(s, "Type a line number included in the paragraph to format-->");
    const int n = ReadTypedNumber(s.inputText, FailureStep::FormatParagraphLine);
    if (n < 1 || n > kLineCapacity) {
      ToggleLineNumbers(s);
      return Next::ResumeEditing;
    }
    s.currentLine = n;
  }
  CursorToMessageLine(s);
  PutText(s, kParagraphNotice, 25, 24, s.messageAttribute + 128);
  const ParagraphBounds p = FindParagraph(s, s.currentLine);
  // True for a one-line paragraph, and for a blank line, where the bounds cross.
  if (p.end <= p.start) return LeaveParagraphAlone(s);

  int k = p.start;
  WorkEntry(s, k).clear();
  k = RefillLines(s, p.start, p.end, k);
  const int m = std::min(k + 1, kLineCapacity);
  for (int i = p.end + 1; i <= lastLine; ++i) WorkEntry(s, k++) = s.letterLines[i];
  WriteBackFormatted(s, p.start, k, false);
  s.cursorColumn = 0;
  s.currentLine = m;
  return AdjustViewAfterFormat(s, m);
}

}  // namespace

void ShowFormatWidths(EditorState& s) {
  CursorToMessageLine(s);
  s.host.Print("Format width = " + FormatNumber3(s.formatWidth) + "  Word Wrap width = " +
               FormatNumber3(s.wrapWidth));
}

Next SetFormatWidth(EditorState& s) { return AskWidth(s, kFormatWidthSetting); }
Next SetWrapWidth(EditorState& s) { return AskWidth(s, kWrapWidthSetting); }

ParagraphBounds FindParagraph(EditorState& s, int n) {
  int start = n;
  while (start >= 1 && !IsBlankLine(s.letterLines[start])) --start;
  int end = n;
  while (end <= kLineCapacity && !IsBlankLine(s.letterLines[end])) ++end;
  return {start + 1, end - 1};
}

// Joins lines first to last into entry k and splits off a new entry whenever the text is wider
// than the format width. Entry k must be cleared beforehand, because text is appended to it.
// Returns the index after the last filled entry, already cleared for the next paragraph.
int RefillLines(EditorState& s, int first, int last, int k) {
  const std::size_t w = static_cast<std::size_t>(s.formatWidth);
  for (int i = first; i <= last; ++i) {
    WorkEntry(s, k) += TrimTrailingBlanks(s.letterLines[i]) + " ";
    while (TrimTrailingBlanks(WorkEntry(s, k)).size() > w) {
      std::string& entry = WorkEntry(s, k);
      // The last blank at or before position W + 1 (1-based); none: cut after W.
      const std::size_t blank = entry.find_last_of(' ', w);
      // The blank stays at the end of the cut entry, where it does not count as width. At width
      // 11, "hello world foo" has a blank at index 11, so b is 12 and "foo" moves on.
      const std::size_t b = blank == std::string::npos ? w : blank + 1;
      std::string rest = entry.substr(b);
      entry.resize(b);
      ++k;
      const std::size_t text = rest.find_first_not_of(' ');
      // Leading blanks are dropped so that a continued line starts at the left edge.
      WorkEntry(s, k) = text == std::string::npos ? std::string() : rest.substr(text);
    }
  }
  ++k;
  WorkEntry(s, k).clear();
  return k;
}

// Shortens each run of blanks to one, including a run at the start: "a   b" becomes "a b".
std::string CollapseBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// Here k is one past the last filled entry; letter lines from k on become blank, which removes old
// text when the result is shorter.
void WriteBackFormatted(EditorState& s, int from, int k, bool collapse) {
  for (int i = from; i <= kLineCapacity; ++i) {
    if (i < k) {
      std::string& entry = s.workLines[static_cast<std::size_t>(i)];
      StoreFixedWidth(s.letterLines[i], collapse ? CollapseBlanks(entry) : entry);
      entry.clear();
    } else {
      s.letterLines[i] = kBlankLine;
    }
  }
  for (int i = kLineCapacity + 1; i <= kLastWorkEntry; ++i) s.workLines[static_cast<std::size_t>(i)].clear();
}

Next AdjustViewAfterFormat(EditorState& s, int m) {
  if (!(s.topLine < m && m < s.bottomLine - 1)) {
    s.topLine = std::clamp(m - 19, 1, kLastTopLine);
    s.bottomLine = s.topLine + 23;
  }
  s.host.Locate(12, 1);
  s.host.SetCursorVisible(false);
  RedrawTextArea(s);
  return Next::ResumeEditing;
}

Next FormatText(EditorState& s) {
  // The line being edited must be stored first, or its latest typing would be missing from the
  // refill and from the search for the last used line.
  StoreFixedWidth(s.letterLines[s.currentLine], s.editLine);
  FindLastUsedLine(s);
  const int lastLine = s.lastUsedLine;
  CursorToMessageLine(s);
  const int cursorLine = s.currentLine;
  try {
    return s.formatWholeLetter ? FormatWholeLetter(s, lastLine) : FormatParagraph(s, lastLine);
  } catch (const Failure&) {
    // Nothing has been written back: the letter and the cursor stay as they were.
    for (auto& entry : s.workLines) entry.clear();
    s.currentLine = cursorLine;
    throw;
  }
}

}  // namespace quarlo
