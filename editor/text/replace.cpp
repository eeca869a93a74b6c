#include "editor/text/replace.h"

namespace quarlo {
namespace {
constexpr std::size_t kBreakColumn = 78;
}

std::string ReplaceInLine(const std::string& text, const std::string& oldWord, const std::string& newWord) {
  std::string t = text;
  std::size_t from = 0;
  for (std::size_t p; !oldWord.empty() && (p = t.find(oldWord, from)) != std::string::npos;) {
    t.replace(p, oldWord.size(), newWord);
    from = p + newWord.size();  // the substitute is not searched again
  }
  return TrimTrailingBlanks(t) + " ";
}

ReplaceResult ReplaceInRange(Letter& letter, const std::string& oldWord, const std::string& newWord,
                             int first, int last) {
  ReplaceResult result{first, false, false};
  for (int line = first;; ++line) {
    std::string t = ReplaceInLine(letter[line], oldWord, newWord);
    while (t.size() > static_cast<std::size_t>(kLineWidth)) {
      if (line >= kLineCapacity) {
        result.lastLine = line;
        result.refused = true;
        return result;
      }
      InsertBlankLines(letter, line + 1, 1);
      const std::size_t blank = t.find_last_of(' ', kBreakColumn - 1);
      const std::size_t b = blank == std::string::npos ? kBreakColumn : blank + 1;
      letter[line] = FixedWidth(t.substr(0, b));
      t.erase(0, b);
      ++line;
      ++last;
      result.linesInserted = true;
    }
    letter[line] = FixedWidth(t);
    result.lastLine = line;
    if (line >= last || line >= kLineCapacity) return result;
  }
}

}  // namespace quarlo
