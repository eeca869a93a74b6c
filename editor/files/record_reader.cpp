/*
 * Turns a byte stream into text records, one buffered block at a time. RecordReader::Next gathers
 * a record's text through TextBytes::TakeText, then looks at the byte that stopped it to tell a
 * line end from a cut or the end of the input. Peek refills the buffer and remembers the end, and
 * the read position is shared by every call, so records come strictly in order.
 */
#include "editor/files/record_reader.h"

#include <algorithm>

#include "platform/dos_errors.h"

namespace quarlo {

int TextBytes::Peek() {
  if (ended_) return -1;
  if (at_ == size_) {
    // A spent byte limit gives size 0 without touching the file, so it ends the bytes just as a
    // real end of file does.
    size_ = bytesLeft_ == 0 ? 0 : file_.Read(buffer_, std::min<std::uint64_t>(blockSize_, bytesLeft_));
    bytesLeft_ -= size_;
    at_ = 0;
    if (size_ == 0) {
      ended_ = true;
      return -1;
    }
  }
  const int c = static_cast<unsigned char>(buffer_[at_]);
  if (c == 0x1A) {
    // Set before the look-ahead below, which may overwrite the buffer: from here on Peek answers
    // -1 without reading it.
    ended_ = true;
    bytesAfterEndMark_ = AnythingAfterEndMark();
    return -1;
  }
  return c;
}

// Whether bytes other than more end marks (DOS padding) follow the end mark
// at the read position: the rest of this block, then one block more.
bool TextBytes::AnythingAfterEndMark() {
  const auto other = [](char b) { return b != 0x1A; };
  if (std::any_of(buffer_ + at_ + 1, buffer_ + size_, other)) return true;
  if (bytesLeft_ == 0) return false;
  const std::size_t got = file_.Read(buffer_, std::min<std::uint64_t>(blockSize_, bytesLeft_));
  bytesLeft_ -= got;
  size_ = at_ = 0;
  return std::any_of(buffer_, buffer_ + got, other);
}

int TextBytes::Get() {
  const int c = Peek();
  if (c >= 0) ++at_;
  return c;
}

void TextBytes::TakeText(std::string& out, std::size_t most) {
  while (most > 0 && Peek() >= 0) {
    const char* begin = buffer_ + at_;
    const char* end = buffer_ + std::min(size_, at_ + most);
    const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n' || c == 0x1A; });
    out.append(begin, stop);
    const auto taken = static_cast<std::size_t>(stop - begin);
    at_ += taken;
    most -= taken;
    if (stop != end) return;  // at the end of the record or the file
  }
}

std::size_t TextInMemory::Read(void* buffer, std::size_t n) {
  const std::size_t got = ReadAt(at_, buffer, n);
  at_ += got;
  return got;
}

void TextInMemory::Write(const void*, std::size_t) { throw platform::HostError{dos_error::kBadFileMode}; }

std::size_t TextInMemory::ReadAt(std::uint64_t offset, void* buffer, std::size_t n) {
  // Checked first, as the subtraction below would wrap for an offset past the text.
  if (offset >= text_.size()) return 0;
  const std::size_t got = std::min<std::size_t>(n, text_.size() - static_cast<std::size_t>(offset));
  text_.copy(static_cast<char*>(buffer), got, static_cast<std::size_t>(offset));
  return got;
}

std::optional<std::string> RecordReader::Next(std::size_t maxLength) {
  if (!continued_ && Peek() < 0) return std::nullopt;
  continued_ = false;
  std::string out;
  bytes_.TakeText(out, maxLength);
  const int c = Peek();
  if (c == '\r' || c == '\n') Get();
  else if (c >= 0) continued_ = true;  // cut at maxLength
  EndRecord(c);
  return out;
}

void RecordReader::EndRecord(int c) {
  cr_ = c == '\r';
  lf_ = c == '\n';
  // Peek loads the next block if needed, so a CR LF split across two blocks still ends one record,
  // not two.
  if (cr_ && Peek() == '\n') {
    Get();
    lf_ = true;
  }
}

void RecordReader::SkipRest() {
  if (!continued_) return;
  continued_ = false;
  for (;;) {
    const int c = Get();
    if (c < 0 || c == '\r' || c == '\n') {
      EndRecord(c);
      return;
    }
  }
}

}  // namespace quarlo
