// The bytes exchanged between a caller and the resident record manager.
//
// One connection carries one call: the caller sends a request, the record
// manager sends an answer and closes. Integers are little-endian.
//
// Request                            Answer
//   0  magic "RMGR"          4         0  magic "RMGR"          4
//   4  version (1)           2         4  version (1)           2
//   6  operation code        2         6  status                2
//   8  status                2         8  position block      128
//  10  position block      128       136  data length           2
// 138  data length           2       138  data byte count n     2
// 140  data byte count n     2       140  data bytes            n
// 142  data bytes            n     140+n  key buffer          128
// 142+n key buffer         128
// 270+n key number           2
//
// n is at most kMaxDataBytes; anything else is a malformed message.
//
// Pure byte work only, so that the fuzz target needs nothing but this file;
// the socket side is in recmgr_socket.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace recmgr::wire {

constexpr char kMagic[4] = {'R', 'M', 'G', 'R'};
constexpr uint16_t kVersion = 1;
constexpr size_t kMaxDataBytes = 32767;  // the largest 16-bit data length
constexpr size_t kBlockSize = 128;       // a position block or a key buffer

// Where the fields start. Both messages begin with the magic and the version.
constexpr size_t kMagicAt = 0, kVersionAt = 4;
namespace request {
constexpr size_t kOperation = 6, kStatus = 8, kPositionBlock = 10, kDataLength = 138,
                 kDataCount = 140, kData = 142;
constexpr size_t kHeaderSize = kData;  // everything before the data bytes
// After the data bytes.
constexpr size_t kKeyBuffer = 0, kKeyNumber = kBlockSize, kTailSize = kKeyNumber + 2;
}  // namespace request
namespace answer {
constexpr size_t kStatus = 6, kPositionBlock = 8, kDataLength = 136, kDataCount = 138,
                 kData = 140;
constexpr size_t kHeaderSize = kData;
constexpr size_t kKeyBuffer = 0, kTailSize = kBlockSize;
}  // namespace answer

using Block = std::array<unsigned char, kBlockSize>;

struct Request {
  int16_t operation = 0;
  int16_t status = 0;
  Block positionBlock{};
  int16_t dataLength = 0;
  std::vector<unsigned char> data;  // at most kMaxDataBytes
  Block keyBuffer{};
  int16_t keyNumber = 0;
};

struct Answer {
  int16_t status = 0;
  Block positionBlock{};
  int16_t dataLength = 0;
  std::vector<unsigned char> data;  // at most kMaxDataBytes
  Block keyBuffer{};
};

inline void Put16(unsigned char* at, uint16_t value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>(value >> 8);
}

inline uint16_t Get16(const unsigned char* at) {
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

inline void PutSigned16(unsigned char* at, int16_t value) {
  Put16(at, static_cast<uint16_t>(value));
}

inline int16_t GetSigned16(const unsigned char* at) {
  return static_cast<int16_t>(Get16(at));
}

inline void PutPrologue(unsigned char* at) {
  std::memcpy(at + kMagicAt, kMagic, sizeof kMagic);
  Put16(at + kVersionAt, kVersion);
}

inline bool PrologueValid(const unsigned char* at) {
  return std::memcmp(at + kMagicAt, kMagic, sizeof kMagic) == 0 && Get16(at + kVersionAt) == kVersion;
}

inline std::vector<unsigned char> Encode(const Request& r) {
  std::vector<unsigned char> bytes(request::kHeaderSize + r.data.size() + request::kTailSize);
  unsigned char* at = bytes.data();
  PutPrologue(at);
  PutSigned16(at + request::kOperation, r.operation);
  PutSigned16(at + request::kStatus, r.status);
  std::memcpy(at + request::kPositionBlock, r.positionBlock.data(), kBlockSize);
  PutSigned16(at + request::kDataLength, r.dataLength);
  Put16(at + request::kDataCount, static_cast<uint16_t>(r.data.size()));
  if (!r.data.empty()) std::memcpy(at + request::kData, r.data.data(), r.data.size());
  unsigned char* tail = at + request::kData + r.data.size();
  std::memcpy(tail + request::kKeyBuffer, r.keyBuffer.data(), kBlockSize);
  PutSigned16(tail + request::kKeyNumber, r.keyNumber);
  return bytes;
}

inline std::vector<unsigned char> Encode(const Answer& a) {
  std::vector<unsigned char> bytes(answer::kHeaderSize + a.data.size() + answer::kTailSize);
  unsigned char* at = bytes.data();
  PutPrologue(at);
  PutSigned16(at + answer::kStatus, a.status);
  std::memcpy(at + answer::kPositionBlock, a.positionBlock.data(), kBlockSize);
  PutSigned16(at + answer::kDataLength, a.dataLength);
  Put16(at + answer::kDataCount, static_cast<uint16_t>(a.data.size()));
  if (!a.data.empty()) std::memcpy(at + answer::kData, a.data.data(), a.data.size());
  std::memcpy(at + answer::kData + a.data.size() + answer::kKeyBuffer, a.keyBuffer.data(),
              kBlockSize);
  return bytes;
}

// The size of the whole message that begins with `header` (its first
// kHeaderSize bytes), or nullopt when the header is malformed or announces
// more than maxData data bytes.
inline std::optional<size_t> MessageSize(std::span<const unsigned char> header, size_t dataCountAt,
                                         size_t tailSize, size_t maxData) {
  if (header.size() < dataCountAt + 2 || !PrologueValid(header.data())) return std::nullopt;
  const size_t dataBytes = Get16(header.data() + dataCountAt);
  if (dataBytes > maxData) return std::nullopt;
  return dataCountAt + 2 + dataBytes + tailSize;
}

inline std::optional<size_t> RequestSize(std::span<const unsigned char> header) {
  return MessageSize(header, request::kDataCount, request::kTailSize, kMaxDataBytes);
}

// An answer may carry no more data bytes than the caller's buffer holds.
inline std::optional<size_t> AnswerSize(std::span<const unsigned char> header, size_t capacity) {
  return MessageSize(header, answer::kDataCount, answer::kTailSize,
                     capacity < kMaxDataBytes ? capacity : kMaxDataBytes);
}

inline Block BlockAt(const unsigned char* at) {
  Block block;
  std::memcpy(block.data(), at, kBlockSize);
  return block;
}

// A whole request, `bytes` being exactly as many as RequestSize gave for them.
inline Request DecodeRequest(std::span<const unsigned char> bytes) {
  const unsigned char* at = bytes.data();
  const size_t dataBytes = Get16(at + request::kDataCount);
  const unsigned char* tail = at + request::kData + dataBytes;
  return {GetSigned16(at + request::kOperation),
          GetSigned16(at + request::kStatus),
          BlockAt(at + request::kPositionBlock),
          GetSigned16(at + request::kDataLength),
          {at + request::kData, tail},
          BlockAt(tail + request::kKeyBuffer),
          GetSigned16(tail + request::kKeyNumber)};
}

// A whole answer, `bytes` being exactly as many as AnswerSize gave for them.
inline Answer DecodeAnswer(std::span<const unsigned char> bytes) {
  const unsigned char* at = bytes.data();
  const size_t dataBytes = Get16(at + answer::kDataCount);
  const unsigned char* tail = at + answer::kData + dataBytes;
  return {GetSigned16(at + answer::kStatus), BlockAt(at + answer::kPositionBlock),
          GetSigned16(at + answer::kDataLength),
          {at + answer::kData, tail},
          BlockAt(tail + answer::kKeyBuffer)};
}

}  // namespace recmgr::wire
