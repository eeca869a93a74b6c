/*
 * Finds a word in a line, puts a substitute in its place and spreads the result over new lines
 * when it outgrows the line width. ReplaceInRange passes the lines through ReplaceCounting, which
 * works on a copy, and then StoreBrokenLine, which writes to the letter; ReplaceAtColumn needs no
 * search and goes straight to the same storing step. A break inserts lines, so a caller has to
 * carry on from the returned lastLine and not from its own line number.
 */
#include "editor/text/replace.h"

#include "editor/text/words.h"

namespace quarlo {
namespace {
constexpr std::size_t kBreakColumn = 78;

bool IsLetterOrDigit(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return IsWordLetter(u) || (u >= '0' && u <= '9');
}
}  // namespace

std::size_t FindMatch(std::string_view text, std::string_view word, std::size_t from, Matching matching) {
  // An empty word would be found at every position, and the loop in ReplaceCounting would then
  // never end.
  if (word.empty()) return std::string_view::npos;
  for (std::size_t p = text.find(word, from); p != std::string_view::npos; p = text.find(word, p + 1)) {
    if (matching == Matching::Any) return p;
    const std::size_t end = p + word.size();
    if ((p == 0 || !IsLetterOrDigit(text[p - 1])) && (end == text.size() || !IsLetterOrDigit(text[end])))
      return p;
  }
  return std::string_view::npos;
}

std::size_t BreakPosition(std::string_view text, std::size_t column) {
  // Column 78 searches from index 77 backwards: a blank at 77 gives 78, one at 10 gives 11, so the
  // blank stays on the upper line. The column must be at least 1, since 0 would wrap round and
  // search the whole text.
  const std::size_t blank = text.find_last_of(' ', column - 1);
  return blank == std::string::npos ? column : blank + 1;
}

namespace {
// A line with its words replaced, and how many were.
struct Replaced {
  std::string text;
  int count = 0;
};
Replaced ReplaceCounting(std::string_view text, const std::string& oldWord, const std::string& newWord,
                         Matching matching) {
  Replaced replaced{std::string(text)};
  std::string& t = replaced.text;
  std::size_t from = 0;
  for (std::size_t p; (p = FindMatch(t, oldWord, from, matching)) != std::string::npos; ++replaced.count) {
    t.replace(p, oldWord.size(), newWord);
    from = p + newWord.size();  // the substitute is not searched again
  }
  t = TrimTrailingBlanks(t) + " ";
  return replaced;
}
}  // namespace

std::string ReplaceInLine(std::string_view text, const std::string& oldWord, const std::string& newWord,
                          Matching matching) {
  return ReplaceCounting(text, oldWord, newWord, matching).text;
}

int CountReplacements(std::string_view text, const std::string& oldWord, Matching matching) {
  // Replacing the word by itself keeps the text as long as it was, and matches do not overlap:
  // "aa" in "aaaa" counts 2, not 3.
  return ReplaceCounting(text, oldWord, oldWord, matching).count;
}

BrokenLine StoreBrokenLine(Letter& letter, int line, std::string text) {
  BrokenLine broken{line, {}, false};
  while (text.size() > static_cast<std::size_t>(kLineWidth)) {
    if (line >= kLineCapacity) {
      broken.lastLine = line;
      broken.refused = true;
      return broken;
    }
    // The lines below move down first, so that the overflow lands on a fresh line and does not
    // overwrite the next one.
    InsertBlankLines(letter, line + 1, 1);
    const std::size_t b = BreakPosition(text, kBreakColumn);
    letter.SetLine(line, std::string_view(text).substr(0, b));
    text.erase(0, b);
    broken.kept.push_back(static_cast<int>(b));
    ++line;
  }
  letter.SetLine(line, text);
  broken.lastLine = line;
  return broken;
}

ReplaceResult ReplaceInRange(Letter& letter, const std::string& oldWord, const std::string& newWord,
                             int first, int last, Matching matching) {
  ReplaceResult result{first, false, false};
  for (int line = first;; ++line) {
    const Replaced replaced = ReplaceCounting(letter[line], oldWord, newWord, matching);
    const BrokenLine broken = StoreBrokenLine(letter, line, replaced.text);
    const int added = static_cast<int>(broken.kept.size());
    result.lastLine = broken.lastLine;
    result.linesInserted = result.linesInserted || added > 0;
    if (broken.refused) {
      result.refused = true;
      return result;
    }
    result.replaced += replaced.count;
    line = broken.lastLine;
    last += added;
    if (line >= last || line >= kLineCapacity) return result;
  }
}

PlaceReplaced ReplaceAtColumn(Letter& letter, int line, int column, int length, const std::string& replacement) {
  std::string text(letter[line]);
  // The column may be at most the line's length, as std::string::replace throws beyond it; a
  // length past the end is cut short.
  text.replace(static_cast<std::size_t>(column), static_cast<std::size_t>(length), replacement);
  const BrokenLine broken = StoreBrokenLine(letter, line, TrimTrailingBlanks(text));
  PlaceReplaced placed{{broken.lastLine, !broken.kept.empty(), broken.refused}, line,
                       column + static_cast<int>(replacement.size())};
  for (int kept : broken.kept) {
    // A column equal to kept belongs to the next line: with 71 characters kept, column 85 becomes
    // column 14 one line down, and 71 becomes 0.
    if (placed.column < kept) break;
    placed.column -= kept;
    ++placed.line;
  }
  return placed;
}

}  // namespace quarlo
