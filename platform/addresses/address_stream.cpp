/*
 * Turns a kind letter and its items into one line of the record stream, escaped so that no item
 * can hold a raw tab or line break.
 */
#include "platform/addresses/address_stream.h"

namespace platform::addresses {

std::string StreamLine(char kind, const std::vector<std::string>& items) {
  std::string line(1, kind);
  for (const std::string& item : items) {
    line += '\t';
    for (char c : item) {
      switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        // Other control characters have no place in an address.
        default: line += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
      }
    }
  }
  // An empty item list gives just the kind letter and the line feed.
  return line + "\n";
}

}  // namespace platform::addresses
