#pragma once
// The addresses of a mail merge, as the host's address reader hands them
// over: a record stream of UTF-8 lines (the field names, the records, then
// an end line or what was wrong with the list), read one record at a time
// and bounded, so that a list of any size keeps the editor's memory flat.
// Names and values come out in code page 437.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/files/record_reader.h"
#include "platform/files.h"

namespace quarlo {

// How much of the stream is read at most, and of one of its lines.
constexpr std::uint64_t kAddressStreamByteLimit = std::uint64_t{256} << 20;
constexpr std::size_t kAddressLineLimit = std::size_t{1} << 20;

struct AddressRead {
  enum class Kind {
    Fields,  // values: the field names (always first)
    Record,  // values: one per field name
    End,     // the list is over, and complete
    Bad,     // problem: what is wrong, for row 25
  };
  Kind kind = Kind::End;
  std::vector<std::string> values;
  std::string problem;
};

class AddressStream {
 public:
  explicit AddressStream(platform::File& file) : reader_(file, kAddressStreamByteLimit) {}
  // The next piece; after End or Bad, the same again.
  AddressRead Next();

 private:
  AddressRead Bad(std::string problem);
  RecordReader reader_;
  bool started_ = false;
  std::size_t fields_ = 0;
  long records_ = 0;
  std::optional<AddressRead> over_;
};

}  // namespace quarlo
