#include "editor/commands/search_replace.h"

#include "editor/commands/movement.h"
#include "editor/dialogs/line_input.h"
#include "editor/text/numbers.h"
#include "editor/text/replace.h"
#include "platform/dos_errors.h"

namespace quarlo {
namespace {

// No phrase to look for: say so, sound the error tone, wait for any key.
Next ReportNoSearchText(Screen& screen, platform::Input& input, const std::string& text) {
  ShowMessage(screen, text + kPressEnterText);
  ErrorTone(screen);
  WaitKey(screen, input);
  return Next::ResumeEditing;
}

enum class ReplaceAnswer { Yes, No, All, Stop };

ReplaceAnswer AskReplaceThisOne(Screen& screen, platform::Input& input) {
  ShowMessage(screen, "Replace this one? [Y]es [N]o [A]ll [Esc]");
  for (;;) {
    const Key answer = WaitKeyUpper(screen, input);
    if (answer == key::Char('Y')) return ReplaceAnswer::Yes;
    if (answer == key::Char('N')) return ReplaceAnswer::No;
    if (answer == key::Char('A')) return ReplaceAnswer::All;
    if (answer == key::kEsc) return ReplaceAnswer::Stop;
  }
}

struct AskedReplace {
  int replaced = 0;
  bool refused = false;  // line 312 itself would have had to break
};

// Each match in lines first..last in turn: brought into view, highlighted
// and asked about; after [A]ll the rest without asking. A line that grows
// past 79 characters breaks as the plain replace breaks it, and the range
// grows with it.
AskedReplace ReplaceAsking(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                           TypingModes& modes, const std::string& oldWord, const std::string& newWord, int first,
                           int last, Matching matching) {
  AskedReplace done;
  bool all = false;
  std::size_t from = 0;
  for (int line = first; line <= last && line <= kLineCapacity;) {
    const std::size_t at = FindMatch(letter[line], oldWord, from, matching);
    if (at == std::string_view::npos) {
      ++line;
      from = 0;
      continue;
    }
    if (!all) {
      view.cursorColumn = static_cast<int>(at);
      JumpToTarget(screen, input, clock, letter, view, modes, line, line,
                   Highlight{line, static_cast<int>(at) + 1, static_cast<int>(oldWord.size())});
      const ReplaceAnswer answer = AskReplaceThisOne(screen, input);
      ShowLineIfVisible(screen, letter, view, line);
      if (answer == ReplaceAnswer::Stop) break;
      if (answer == ReplaceAnswer::No) {
        from = at + 1;
        continue;
      }
      all = answer == ReplaceAnswer::All;
    }
    const PlaceReplaced placed =
        ReplaceAtColumn(letter, line, static_cast<int>(at), static_cast<int>(oldWord.size()), newWord);
    if (placed.result.refused) {
      done.refused = true;
      break;
    }
    ++done.replaced;
    last += placed.result.lastLine - line;
    const int lastShown = placed.result.linesInserted ? BottomLine(screen, view) : placed.result.lastLine;
    for (int i = line; i <= lastShown; ++i) ShowLineIfVisible(screen, letter, view, i);
    line = placed.line;
    from = static_cast<std::size_t>(placed.column);
  }
  return done;
}

}  // namespace

Next EnterSearchText(Screen& screen, platform::Input& input, SearchState& search) {
  // Esc keeps the phrase looked for until now.
  const Answer answer = AskOnMessageLine(screen, input, "Enter search word or phrase---> ");
  if (!answer.cancelled()) search.phrase = answer.text;
  return Next::RunMenu;
}

Next FindNext(Screen& screen, platform::Input& input, platform::Clock& clock, const Letter& letter, View& view,
              TypingModes& modes, const SearchState& search) {
  const std::string& phrase = search.phrase;
  if (phrase.empty()) return ReportNoSearchText(screen, input, "No Search word or phrase!! ");
  ShowMessage(screen, "Searching for-->" + phrase);
  const int last = LastUsedLine(letter);
  std::size_t from = static_cast<std::size_t>(view.cursorColumn) + 1;  // one after the cursor
  for (int i = view.currentLine; i <= last; ++i, from = 0) {
    const std::size_t p = letter[i].find(phrase, from);
    if (p == std::string::npos) continue;
    view.cursorColumn = static_cast<int>(p);
    return JumpToTarget(screen, input, clock, letter, view, modes, i, view.currentLine,
                        Highlight{i, static_cast<int>(p) + 1, static_cast<int>(phrase.size())});
  }
  // Written after editing has resumed, so that the status line does not
  // wipe it at once: it stays until the status line is next drawn.
  ResumeEditing(screen, input, letter, view, modes);
  ShowMessage(screen, "Search word not found");
  MakeTextColoursCurrent(screen);
  return Next::EditLoop;
}

Next HighlightMatches(Screen& screen, platform::Input& input, const Letter& letter, const View& view,
                      const SearchState& search) {
  const std::string& phrase = search.phrase;
  if (phrase.empty()) return ReportNoSearchText(screen, input, "No Search phrase or word!! ");
  ShowMessage(screen, "Highlighting-->" + phrase);
  for (int i = view.topLine; i <= BottomLine(screen, view); ++i) {
    const std::string_view line = letter[i];
    for (std::size_t p = line.find(phrase); p != std::string::npos; p = line.find(phrase, p + 1))
      PutText(screen, line.substr(p, phrase.size()), view.RowOf(i), static_cast<int>(p) + 1,
              screen.palette.current.highlight);
  }
  return Next::ResumeEditing;
}

Next ReplaceText(Screen& screen, platform::Input& input, platform::Clock& clock, Letter& letter, View& view,
                 TypingModes& modes, const Preferences& preferences) {
  // Esc at any of the four questions gives up, silently: an empty substitute
  // deletes every occurrence, so an Esc must not be taken for one.
  const Answer oldWord = AskOnMessageLine(screen, input, "Word to Replace->");
  if (oldWord.text.empty() || oldWord.cancelled()) return Next::ResumeEditing;
  const Answer newWord = AskOnMessageLine(screen, input, "Substitute word->");
  if (newWord.cancelled()) return Next::ResumeEditing;
  const Answer firstAnswer = AskOnMessageLine(screen, input, "Starting line (DEFAULT=1)? ");
  if (firstAnswer.cancelled()) return Next::ResumeEditing;
  int first = ReadTypedNumber(firstAnswer.text, FailureStep::ReplaceRange);
  const Answer lastAnswer = AskAtCursor(screen, input, "    Ending line (DEFAULT=END)?");
  if (lastAnswer.cancelled()) return Next::ResumeEditing;
  int last = ReadTypedNumber(lastAnswer.text, FailureStep::ReplaceRange);
  if (first == 0) {
    first = 1;
  } else if (first < 1 || first > kLineCapacity) {
    return Next::ResumeEditing;
  }
  if (last == 0) {
    // The default end is not compared with the start: line first alone is done.
    last = LastUsedLine(letter);
  } else if (first > last || last > kLineCapacity) {
    return Next::ResumeEditing;
  }

  const Matching matching = preferences.wholeWords ? Matching::WholeWord : Matching::Any;
  AskedReplace done;
  if (preferences.askEachReplace) {
    done = ReplaceAsking(screen, input, clock, letter, view, modes, oldWord.text, newWord.text, first, last, matching);
  } else {
    ClearMessageLine(screen);
    PutText(screen, "*** Now Substituting word ***", MessageRow(screen), 25, screen.palette.current.message + 128);
    const ReplaceResult result = ReplaceInRange(letter, oldWord.text, newWord.text, first, last, matching);
    // A broken line moved everything below it down.
    const int lastShown = result.linesInserted ? BottomLine(screen, view) : result.lastLine;
    for (int i = first; i <= lastShown; ++i) ShowLineIfVisible(screen, letter, view, i);
    done = {result.replaced, result.refused};
  }
  if (done.refused) throw Failure{FailureStep::ReplaceText, dos_error::kSubscriptOutOfRange};
  // The count stays on row 25 until the next key.
  return ResumeEditingWithNote(screen, input, letter, view, modes, std::to_string(done.replaced) + " replaced");
}

}  // namespace quarlo
