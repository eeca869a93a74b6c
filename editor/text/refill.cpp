#include "editor/text/refill.h"

#include <algorithm>
#include <vector>

namespace quarlo {
namespace {

constexpr int kLastWorkEntry = 336;  // the holding buffer has entries 0..336

bool IsMarkerLine(std::string_view line) { return !line.empty() && (line[0] == '|' || line[0] == '\\'); }

// The refilled lines are built in a holding buffer and written back only
// when all of them fit, so a refused refill leaves the letter untouched.
class Work {
 public:
  Work() : entries_(kLastWorkEntry + 1) {}
  // Entry k; false when k is past the holding room.
  bool Has(int k) const { return k >= 0 && k <= kLastWorkEntry; }
  std::string& operator[](int k) { return entries_[static_cast<std::size_t>(k)]; }

  // Appends lines first..last as words broken at the width from entry k on;
  // returns the entry after the last one used (cleared), or -1 past the room.
  int Refill(const Letter& letter, int first, int last, int k, std::size_t width) {
    if (!Has(k)) return -1;
    for (int i = first; i <= last; ++i) {
      (*this)[k] += TrimTrailingBlanks(letter[i]) + " ";
      while (TrimTrailingBlanks((*this)[k]).size() > width) {
        std::string& entry = (*this)[k];
        // The last blank at or before position W + 1 (1-based); none: cut after W.
        const std::size_t blank = entry.find_last_of(' ', width);
        const std::size_t b = blank == std::string::npos ? width : blank + 1;
        std::string rest = entry.substr(b);
        entry.resize(b);
        if (!Has(++k)) return -1;
        const std::size_t text = rest.find_first_not_of(' ');
        (*this)[k] = text == std::string::npos ? std::string() : rest.substr(text);
      }
    }
    if (!Has(++k)) return -1;
    (*this)[k].clear();
    return k;
  }

  // Lines from..312 become entries from..k-1, the rest blank.
  void WriteBack(Letter& letter, int from, int k, bool collapse) {
    for (int i = from; i <= kLineCapacity; ++i) {
      if (i >= k)
        letter.SetLine(i, "");
      else if (collapse)
        letter.SetLine(i, CollapseBlanks((*this)[i]));
      else
        letter.SetLine(i, (*this)[i]);
    }
  }

 private:
  std::vector<std::string> entries_;
};

}  // namespace

ParagraphBounds FindParagraph(const Letter& letter, int n) {
  int start = n;
  while (start >= 1 && !IsBlankLine(letter[start])) --start;
  int end = n;
  while (end <= kLineCapacity && !IsBlankLine(letter[end])) ++end;
  return {start + 1, end - 1};
}

std::string CollapseBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

RefillResult RefillParagraph(Letter& letter, int n, int width) {
  const ParagraphBounds p = FindParagraph(letter, n);
  if (p.end <= p.start) return {RefillOutcome::LeftAlone, n};
  const int lastLine = LastUsedLine(letter);
  Work work;
  int k = work.Refill(letter, p.start, p.end, p.start, static_cast<std::size_t>(width));
  if (k < 0) return {RefillOutcome::Refused, n};
  const int next = std::min(k + 1, kLineCapacity);
  for (int i = p.end + 1; i <= lastLine; ++i, ++k) {
    if (!work.Has(k)) return {RefillOutcome::Refused, n};
    work[k] = letter[i];
  }
  work.WriteBack(letter, p.start, k, false);
  return {RefillOutcome::Refilled, next};
}

RefillResult RefillLetter(Letter& letter, int width) {
  const int lastLine = LastUsedLine(letter);
  Work work;
  int k = 1;
  int i = 1;
  while (i <= lastLine && k <= kLineCapacity) {
    const std::string_view line = letter[i];
    if (IsBlankLine(line) || IsMarkerLine(line)) {
      work[k++] = line;
      work[k].clear();
      ++i;
    } else {
      const int end = FindParagraph(letter, i).end;
      k = work.Refill(letter, i, end, k, static_cast<std::size_t>(width));
      if (k < 0) return {RefillOutcome::Refused, 1};
      i = end + 1;
    }
  }
  work.WriteBack(letter, 1, k, true);
  return {RefillOutcome::Refilled, 1};
}

}  // namespace quarlo
