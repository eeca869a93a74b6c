#pragma once
// Reads DOS text records from a host file: CR LF, a lone CR or a lone LF
// ends a record, a Ctrl-Z (1Ah) ends the file. Bytes are taken as stored.
// Reads in small blocks, never more than the records asked for, and never
// past a byte limit: what lies beyond it is taken as the end of the file, so
// a huge file cannot keep a reader busy or fill the memory.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/files.h"

namespace quarlo {

// How much of an outside text file is read at most (stated in README.md):
// a letter loaded or inserted, one line of a letter printed, and each suite
// file.
constexpr std::uint64_t kTextFileByteLimit = 1 << 20;

// The bytes of an outside text file one at a time, read in blocks and
// never past a byte limit; a Ctrl-Z ends them as the file's end does.
class TextBytes {
 public:
  static constexpr std::size_t kBlockSize = 4096;
  TextBytes(platform::File& file, std::uint64_t byteLimit, std::size_t blockSize = kBlockSize)
      : file_(file), bytesLeft_(byteLimit), blockSize_(std::min(blockSize, kBlockSize)) {}
  // The next byte, or -1 at the end; Get also takes it.
  int Peek();
  int Get();
  // Takes up to `most` bytes that are no CR, LF or Ctrl-Z and appends them
  // to `out`, a block at a time: a record's text without a call per byte.
  void TakeText(std::string& out, std::size_t most);
  // The bytes ended at a Ctrl-Z that had more after it (a save would lose it).
  bool bytesAfterEndMark() const { return bytesAfterEndMark_; }

 private:
  bool AnythingAfterEndMark();
  platform::File& file_;
  std::uint64_t bytesLeft_;
  std::size_t blockSize_;
  char buffer_[kBlockSize];
  std::size_t size_ = 0;
  std::size_t at_ = 0;
  bool ended_ = false;
  bool bytesAfterEndMark_ = false;
};

// Text held in memory, read as a file is (and never written).
class TextInMemory final : public platform::File {
 public:
  explicit TextInMemory(std::string text) : text_(std::move(text)) {}
  std::size_t Read(void* buffer, std::size_t n) override;
  void Write(const void* data, std::size_t n) override;
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override;

 private:
  std::string text_;
  std::uint64_t at_ = 0;
};

class RecordReader {
 public:
  RecordReader(platform::File& file, std::uint64_t byteLimit) : bytes_(file, byteLimit) {}
  // The next record, or its next piece of at most maxLength bytes; nothing
  // at the end of the file. continued() tells whether the record goes on.
  std::optional<std::string> Next(std::size_t maxLength = std::numeric_limits<std::size_t>::max());
  bool continued() const { return continued_; }
  // What ended the record Next returned last: a CR, an LF (both for CR LF);
  // neither when it was cut or ended with the file.
  bool endedByCr() const { return cr_; }
  bool endedByLf() const { return lf_; }
  // Discards the rest of a record that Next cut.
  void SkipRest();
  bool bytesAfterEndMark() const { return bytes_.bytesAfterEndMark(); }

 private:
  // Notes what ended a record: c, the byte just taken (a CR takes the LF
  // after it), or another byte or none when the record was cut or the file
  // ended.
  void EndRecord(int c);
  int Peek() { return bytes_.Peek(); }
  int Get() { return bytes_.Get(); }
  TextBytes bytes_;
  bool continued_ = false;
  bool cr_ = false;
  bool lf_ = false;
};

}  // namespace quarlo
