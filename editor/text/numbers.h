#pragma once
// Typed numbers and the 16-bit arithmetic of the DOS-era program, and the
// two ways it prints a number.

#include <string>

#include "editor/text/flow.h"

namespace quarlo {

// The 16-bit integer with the bit pattern of a value 0..65535.
int ToSignedWord(long value);
// Exactly three characters: the digits of n (0..999) left-aligned.
std::string FormatNumber3(int n);
// A number as the ordinary output prints it: sign or blank, digits, blank.
std::string FormatPrintedNumber(long n);

// The numeric value of typed text: leading blanks skipped, the decimal number
// at its start (sign, digits, point, fraction), 0 when there is none. Not rounded.
double LeadingNumber(const std::string& text);
// The nearest whole number, halves to the even neighbour, as the DOS-era
// runtime's integer conversion does. Computed here rather than by the maths
// library, which the editor then does not load.
double RoundHalfEven(double value);
// Rounds to a 16-bit integer (halves to the even neighbour) or fails with
// overflow at the given step.
int RoundToWord(double value, FailureStep step);
// LeadingNumber rounded to a 16-bit integer.
int ReadTypedNumber(const std::string& text, FailureStep step);
// A 16-bit result, or the overflow failure of the step.
int CheckWord(long value, FailureStep step);

// a..z become A..Z; every other byte stays.
std::string UpperCase(std::string text);

}  // namespace quarlo
