#include "editor/text/numbers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/dos_errors.h"

namespace quarlo {

int ToSignedWord(long value) { return value >= 32768 ? static_cast<int>(value - 65536) : static_cast<int>(value); }

std::string FormatNumber3(int n) {
  std::string digits = std::to_string(std::labs(n));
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
  if (digits == 0) return 0.0;
  return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

int RoundToWord(double value, FailureStep step) {
  // Halves round to the even neighbour, as the DOS-era runtime's integer
  // conversion does.
  const double rounded = std::nearbyint(value);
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
