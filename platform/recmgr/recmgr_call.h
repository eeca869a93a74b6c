// The record manager's call interface: one call with seven parameters in a
// fixed order. On this host the record manager is a resident process that
// answers on a Unix domain socket (see recmgr_wire.h for the bytes on it).
#pragma once

#include <cstdint>
#include <string>

namespace recmgr {

// Operation codes and statuses the callers in this project rely on.
constexpr int16_t kOperationStop = 25;
constexpr int16_t kOperationReset = 28;
constexpr int16_t kStatusOk = 0;
constexpr int16_t kStatusInvalidOperation = 1;
constexpr int16_t kStatusNotLoaded = 20;
// The record manager took the connection but gave no answer in time: it is
// resident but busy (or closed the connection at its limit).
constexpr int16_t kStatusBusy = 91;

constexpr int kPositionBlockSize = 128;
constexpr int kKeyBufferSize = 128;

// The socket the record manager answers on: $RECMGR_SOCKET if set and not
// empty, else recmgr-<uid>/socket under $XDG_RUNTIME_DIR (or /tmp when that
// is unset or not absolute).
std::string SocketPath();

// True when SocketPath() comes from $RECMGR_SOCKET rather than the default.
bool SocketPathFromEnvironment();

}  // namespace recmgr

// Calls the record manager. The parameters are, in order: the operation code,
// the status (set by the call), the 128-byte position block, the data buffer
// (nullptr for none; otherwise it holds dataLength bytes), the data buffer
// length, the 128-byte key buffer and the key number. The position block, the
// data buffer, the data length and the key buffer are updated from the answer.
//
// When the record manager is not resident (no socket file, a stale socket, a
// refused connection) the call touches nothing but the status, which becomes
// 20; when it took the connection but did not answer in time (or closed it
// unanswered), 91. Returns the status.
int16_t RecordManagerCall(int16_t operation, int16_t& status,
                          char positionBlock[recmgr::kPositionBlockSize],
                          void* dataBuffer, int16_t& dataLength,
                          char keyBuffer[recmgr::kKeyBufferSize],
                          int16_t keyNumber);
