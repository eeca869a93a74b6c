#pragma once
// Paragraphs and their refilling to a width. A paragraph is a run of
// non-blank lines between blank lines.

#include <string>

#include "editor/text/letter.h"

namespace quarlo {

struct ParagraphBounds {
  int start;
  int end;  // below start when line n is blank
};
ParagraphBounds FindParagraph(const Letter& letter, int n);

enum class RefillOutcome {
  Refilled,
  LeftAlone,  // a paragraph of one line (or none) is not touched
  Refused,    // it needs more than the holding room of 336 lines: the letter is as it was
};
struct RefillResult {
  RefillOutcome outcome;
  int nextLine;  // where the cursor goes: the line after the paragraph, or 1
};

// Refills the paragraph holding line n; the text below it moves up or down
// with it (lines pushed past 312 are lost).
RefillResult RefillParagraph(Letter& letter, int n, int width);
// Refills every paragraph and one-line paragraph, keeps blank lines and
// "|" / "\" rows where a paragraph would begin, and shrinks runs of blanks.
RefillResult RefillLetter(Letter& letter, int width);

// Every run of blanks shrunk to one.
std::string CollapseBlanks(const std::string& text);

}  // namespace quarlo
