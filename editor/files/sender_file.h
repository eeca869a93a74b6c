#pragma once
// The sender file, $XDG_CONFIG_HOME/quarlo/sender: who writes the form
// letters. UTF-8 text; "#" starts a comment line; "Signature:",
// "Enclosures:" and "Country:" lines (any case) give those; every other line
// that is not empty is one line of the sender block, five at most:
//
//   Anna Schmidt
//   Schmidt & Partner
//   Hauptstrasse 1
//   10115 Berlin
//   Country: Germany
//   Signature: Anna Schmidt, Managing Director
//   Enclosures: Price list 2027

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace quarlo {

constexpr std::size_t kSenderFileByteLimit = 16 << 10;

struct Sender {
  std::vector<std::string> lines;  // the sender block, code page 437
  std::string signature;
  std::string enclosures;
  std::string country;  // a customer in this country gets no country line
  std::string problem;  // not empty: what is wrong, with the line number
};

Sender ParseSender(std::string_view text);

// The user's sender file, when there is one.
std::optional<Sender> ReadSender(platform::UserFiles& files);

}  // namespace quarlo
