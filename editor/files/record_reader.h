#pragma once
// Reads DOS text records from a host file: CR LF, a lone CR or a lone LF
// ends a record, a Ctrl-Z (1Ah) ends the file. Bytes are taken as stored.
// Reads in small blocks and never more than the records asked for.

#include <cstddef>
#include <limits>
#include <string>

#include "platform/platform.h"

namespace quarlo {

class RecordReader {
 public:
  explicit RecordReader(platform::File& file) : file_(file) {}
  // The next record, or its next piece of at most maxLength bytes; false at
  // the end of the file. continued() tells whether the record goes on.
  bool Next(std::string& out, std::size_t maxLength = std::numeric_limits<std::size_t>::max());
  bool continued() const { return continued_; }
  // Discards the rest of a record that Next cut.
  void SkipRest();

 private:
  int Peek();
  int Get();
  platform::File& file_;
  char buffer_[4096];
  std::size_t size_ = 0;
  std::size_t at_ = 0;
  bool ended_ = false;
  bool continued_ = false;
};

}  // namespace quarlo
