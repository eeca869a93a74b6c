#include "editor/files/record_reader.h"

namespace quarlo {

int TextBytes::Peek() {
  if (ended_) return -1;
  if (at_ == size_) {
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
    ended_ = true;
    return -1;
  }
  return c;
}

int TextBytes::Get() {
  const int c = Peek();
  if (c >= 0) ++at_;
  return c;
}

std::optional<std::string> RecordReader::Next(std::size_t maxLength) {
  if (!continued_ && Peek() < 0) return std::nullopt;
  continued_ = false;
  std::string out;
  for (;;) {
    const int c = Peek();
    if (c < 0) return out;
    if (c == '\r' || c == '\n') {
      Get();
      if (c == '\r' && Peek() == '\n') Get();
      return out;
    }
    if (out.size() >= maxLength) {
      continued_ = true;
      return out;
    }
    out += static_cast<char>(Get());
  }
}

void RecordReader::SkipRest() {
  if (!continued_) return;
  continued_ = false;
  for (;;) {
    const int c = Get();
    if (c < 0 || c == '\n') return;
    if (c == '\r') {
      if (Peek() == '\n') Get();
      return;
    }
  }
}

}  // namespace quarlo
