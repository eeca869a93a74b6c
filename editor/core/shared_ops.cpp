/*
 * Converts between text and numbers, fits strings to a fixed width, and passes tones and key waits
 * on to s.host. Typed numbers go through LeadingNumber and then RoundToWord, which throws a
 * Failure carrying the caller's step when the result does not fit in 16 bits.
 */
#include "editor/core/shared_ops.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace quarlo {

void StoreFixedWidth(std::string& destination, const std::string& source, std::size_t width) {
  destination = source.substr(0, width);
  destination.resize(width, ' ');
}

int ToSignedWord(long value) { return value >= 32768 ? static_cast<int>(value - 65536) : static_cast<int>(value); }

std::string TrimTrailingBlanks(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string FormatNumber3(int n) {
  std::string digits = std::to_string(std::labs(n));
  // 7 becomes "7" and two blanks; a fourth digit would be cut off, and a minus sign is already
  // gone.
  digits.resize(3, ' ');
  return digits;
}

std::string FormatPrintedNumber(long n) {
  return (n < 0 ? "-" : " ") + std::to_string(std::labs(n)) + " ";
}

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
  // A lone sign or point counts as 0. "-12.5 cm" gives -12.5, and "1e5" gives 1 because the scan
  // stops at the e.
  if (digits == 0) return 0.0;
  return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

int RoundToWord(double value, FailureStep step) {
  // Halves round to the even neighbour, as the DOS-era runtime's integer
  // conversion does.
  const double rounded = std::nearbyint(value);
  // The negated test also refuses NaN, which fails both comparisons. 32767.5 rounds to 32768 and
  // fails; -32768.5 rounds to -32768 and passes.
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

void ErrorTone(EditorState& s) { s.host.Tone(3000, 0.1); }
void MarginTone(EditorState& s) { s.host.Tone(5000, 0.5); }

void WaitKey(EditorState& s) { s.rawKey = s.host.WaitKey(); }

void WaitKeyUpper(EditorState& s) {
  const std::string k = s.host.WaitKey();
  const unsigned char c = k.empty() ? 0 : static_cast<unsigned char>(k[0]);
  // 'y' (0x79) becomes 'Y' (0x59), but digits change as well: '1' (0x31) becomes 0x11, so lastKey
  // cannot be compared with a digit.
  s.lastKey = std::string(1, static_cast<char>(c & ~0x20));
}

std::string PollUntilKey(EditorState& s) {
  for (;;) {
    std::string k = s.host.PollKey();
    if (!k.empty()) return k;
  }
}

}  // namespace quarlo
