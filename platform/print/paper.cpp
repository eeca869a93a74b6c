/*
 * Converts paper names to sizes and back; no name is rejected, so a misspelt one silently gives
 * A4.
 */
#include "platform/print/paper.h"

#include <strings.h>

namespace platform::print {

PaperSize PaperNamed(const std::string& name) {
  return strcasecmp(name.c_str(), "letter") == 0 ? PaperSize::kLetter : PaperSize::kA4;
}

std::string NameOf(PaperSize paper) { return paper == PaperSize::kLetter ? "letter" : "a4"; }

}  // namespace platform::print
