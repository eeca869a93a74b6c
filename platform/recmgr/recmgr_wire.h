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
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace recmgr::wire {

constexpr char kMagic[4] = {'R', 'M', 'G', 'R'};
constexpr uint16_t kVersion = 1;
constexpr size_t kMaxDataBytes = 32767;  // the largest 16-bit data length

constexpr size_t kRequestHeaderSize = 142;  // up to the data bytes
constexpr size_t kRequestTailSize = 130;    // key buffer and key number
constexpr size_t kAnswerHeaderSize = 140;
constexpr size_t kAnswerTailSize = 128;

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
  std::memcpy(at, kMagic, sizeof kMagic);
  Put16(at + 4, kVersion);
}

inline bool PrologueValid(const unsigned char* at) {
  return std::memcmp(at, kMagic, sizeof kMagic) == 0 && Get16(at + 4) == kVersion;
}

}  // namespace recmgr::wire
