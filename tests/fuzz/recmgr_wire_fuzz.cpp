// The record manager's wire: a request as the stand-in reads it from a
// caller, or an answer as the call reads it from the stand-in. A message that
// is given a size must decode within its bytes and encode back to them.
//
// Input format: the first byte picks the message (odd: an answer) and, for
// an answer, the caller's buffer size (the byte / 2 * 258); the rest is the
// message.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/recmgr/recmgr_wire.h"

namespace wire = recmgr::wire;

namespace {

template <typename Message>
void CheckRoundTrip(std::span<const unsigned char> message, Message decoded) {
  const std::vector<unsigned char> again = wire::Encode(decoded);
  if (!std::equal(again.begin(), again.end(), message.begin(), message.end())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool answer = (data[0] & 1) != 0;
  const std::size_t capacity = static_cast<std::size_t>(data[0] / 2) * 258;
  const std::span<const unsigned char> bytes(data + 1, size - 1);

  const std::size_t headerSize = answer ? wire::answer::kHeaderSize : wire::request::kHeaderSize;
  if (bytes.size() < headerSize) return 0;
  const auto header = bytes.first(headerSize);
  const auto total = answer ? wire::AnswerSize(header, capacity) : wire::RequestSize(header);
  if (!total || bytes.size() < *total) return 0;
  const auto message = bytes.first(*total);
  if (answer) {
    CheckRoundTrip(message, wire::DecodeAnswer(message));
  } else {
    CheckRoundTrip(message, wire::DecodeRequest(message));
  }
  return 0;
}
