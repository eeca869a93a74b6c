#pragma once
// Reads DOS text records from a host file: CR LF, a lone CR or a lone LF
// ends a record, a Ctrl-Z (1Ah) ends the file. Bytes are taken as stored.
// Reads in small blocks, never more than the records asked for, and never
// past a byte limit: what lies beyond it is taken as the end of the file, so
// a huge file cannot keep a reader busy or fill the memory.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace quarlo {

// How much of an outside text file is read at most (stated in README.md):
// a letter loaded or inserted, one line of a letter printed, and each suite
// file.
constexpr std::uint64_t kTextFileByteLimit = 1 << 20;

class RecordReader {
 public:
  RecordReader(platform::File& file, std::uint64_t byteLimit) : file_(file), bytesLeft_(byteLimit) {}
  // The next record, or its next piece of at most maxLength bytes; nothing
  // at the end of the file. continued() tells whether the record goes on.
  std::optional<std::string> Next(std::size_t maxLength = std::numeric_limits<std::size_t>::max());
  bool continued() const { return continued_; }
  // Discards the rest of a record that Next cut.
  void SkipRest();

 private:
  int Peek();
  int Get();
  platform::File& file_;
  std::uint64_t bytesLeft_;
  char buffer_[4096];
  std::size_t size_ = 0;
  std::size_t at_ = 0;
  bool ended_ = false;
  bool continued_ = false;
};

}  // namespace quarlo
