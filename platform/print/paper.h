#pragma once
// The sheet a PDF run is put on.

#include <string>

namespace platform::print {

enum class PaperSize { kA4, kLetter };

// QUARLO_PAPER's value: "letter" (any case) is US Letter, anything else A4.
PaperSize PaperNamed(const std::string& name);

// The name PaperNamed reads back: "a4" or "letter".
std::string NameOf(PaperSize paper);

}  // namespace platform::print
