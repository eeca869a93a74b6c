#pragma once
// Small operations every part of the editor shares: the fixed-width store,
// the text and number conversions, the two tones and the key waits.

#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {

// Stores source into a fixed-width destination: pads with blanks or cuts,
// keeping the destination's length (79 for letter lines and editLine).
void StoreFixedWidth(std::string& destination, const std::string& source,
                     std::size_t width = kLineWidth);
// The 16-bit integer with the bit pattern of a value 0..65535.
int ToSignedWord(long value);
std::string TrimTrailingBlanks(const std::string& text);
// Exactly three characters: the digits of n (0..999) left-aligned.
std::string FormatNumber3(int n);
// A number as the ordinary output prints it: sign or blank, digits, blank.
std::string FormatPrintedNumber(long n);

// The numeric value of typed text: leading blanks skipped, the decimal number
// at its start (sign, digits, point, fraction), 0 when there is none. Not rounded.
double LeadingNumber(const std::string& text);
// LeadingNumber rounded to a whole number; outside -32768..32767 it is the
// overflow failure of the given step.
int ReadTypedNumber(const std::string& text, FailureStep step);
// Rounds to a 16-bit integer or fails with overflow.
int RoundToWord(double value, FailureStep step);
// 16-bit arithmetic check.
int CheckWord(long value, FailureStep step);

void ErrorTone(EditorState& s);
void MarginTone(EditorState& s);
// Waits for a key; rawKey = the key (one character, or 0 + scan code).
void WaitKey(EditorState& s);
// Waits for one character; lastKey = it with bit 5 cleared (the second
// character of an extended key is discarded).
void WaitKeyUpper(EditorState& s);
// Polls until a key arrives (the host's poll blocks instead of spinning).
std::string PollUntilKey(EditorState& s);

}  // namespace quarlo
