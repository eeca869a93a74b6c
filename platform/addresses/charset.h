#pragma once
// Text of an address list in UTF-8, whatever it was stored in.

#include <optional>
#include <string>
#include <string_view>

#include "platform/addresses/address_table.h"

namespace platform::addresses {

// Whether the bytes are UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// The bytes, in `charset` (any name iconv knows), as UTF-8. An unknown
// charset, or a byte it does not have, is an error naming the line.
struct Decoded {
  std::string text;
  std::optional<ListError> error;
};
Decoded DecodeToUtf8(std::string_view bytes, const std::string& charset);

// A whole file's text: UTF-8 (with or without a byte order mark) as it is,
// anything else read in `otherCharset`.
Decoded FileTextAsUtf8(std::string_view bytes, const std::string& otherCharset);

// What spreadsheets on Western Windows save, when nothing else is said.
inline constexpr const char* kDefaultListCharset = "WINDOWS-1252";

}  // namespace platform::addresses
