#pragma once
// What every address reader gives: a header naming the fields, then the
// records, each with one value per field (UTF-8), handed to a sink as they
// are found; or where the input went wrong and how.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::addresses {

// Called first with the field names, then once per record.
using RowSink = std::function<void(const std::vector<std::string>&)>;

// Bad input: the line (of a file) or record number it was found at, and
// what is wrong, in words for the user.
struct ListError {
  long where = 0;
  std::string what;
  bool operator==(const ListError&) const = default;
};

// How much a reader takes at most: an address list is not a data dump, and a
// runaway file must not fill the memory.
constexpr std::size_t kMaxListBytes = 64u << 20;
constexpr std::size_t kMaxFieldBytes = 64u << 10;
constexpr std::size_t kMaxFields = 256;
constexpr long kMaxRecords = 1000000;

}  // namespace platform::addresses
