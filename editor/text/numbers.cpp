/*
 * Turns typed text into 16-bit numbers and numbers back into text. ReadTypedNumber chains the
 * steps: LeadingNumber picks out the decimal prefix, RoundHalfEven makes it whole, and RoundToWord
 * checks the range. A value out of range throws a Failure carrying the caller's step.
 */
#include "editor/text/numbers.h"

#include <cctype>
#include <cstdlib>

#include "platform/dos_errors.h"

namespace quarlo {

// 40000 becomes -25536; values below 32768 stay as they are.
int ToSignedWord(long value) { return value >= 32768 ? static_cast<int>(value - 65536) : static_cast<int>(value); }

std::string FormatNumber3(int n) {
  std::string digits = std::to_string(std::labs(n));
  digits.resize(3, ' ');
  return digits;
}

std::string FormatPrintedNumber(long n) {
  return (n < 0 ? "-" : " ") + std::to_string(std::labs(n)) + " ";
}

// The prefix is scanned by hand so that strtod gets plain decimals only: "1e5" gives 1 and "0x10"
// gives 0.
double LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  // A lone sign or point holds no digit and counts as no number.
  if (digits == 0) return 0.0;
  return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

double RoundHalfEven(double value) {
  // Beyond this every double is whole, and out of every range asked for;
  // NaN stays NaN and fails every range check.
  if (!(value > -1e15 && value < 1e15)) return value;
  const auto whole = static_cast<long long>(value);  // toward zero
  const double rest = value - static_cast<double>(whole);
  long long rounded = whole;
  // 2.5 leaves a rest of 0.5 on an even 2 and stays 2; 3.5 goes up to 4, and -3.5 goes down to -4.
  if (rest > 0.5 || (rest == 0.5 && (whole & 1) != 0)) ++rounded;
  if (rest < -0.5 || (rest == -0.5 && (whole & 1) != 0)) --rounded;
  return static_cast<double>(rounded);
}

int RoundToWord(double value, FailureStep step) {
  const double rounded = RoundHalfEven(value);
  // Checked after rounding: 32767.4 passes as 32767, but 32767.5 rounds to 32768 and fails. The
  // negated test also catches NaN.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) throw Failure{step, dos_error::kOverflow};
  return static_cast<int>(rounded);
}

int ReadTypedNumber(const std::string& text, FailureStep step) {
  return RoundToWord(LeadingNumber(text), step);
}

int CheckWord(long value, FailureStep step) {
  if (value < -32768 || value > 32767) throw Failure{step, dos_error::kOverflow};
  return static_cast<int>(value);
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') c = static_cast<char>(u & ~0x20);
  }
  return text;
}

}  // namespace quarlo
