#include "platform/recmgr/recmgr_call.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include <unistd.h>

#include "platform/recmgr/recmgr_socket.h"
#include "platform/recmgr/recmgr_wire.h"

namespace recmgr {

std::string SocketPath() {
  if (SocketPathFromEnvironment()) return std::getenv("RECMGR_SOCKET");
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  std::string base = (runtimeDir != nullptr && runtimeDir[0] == '/') ? runtimeDir : "/tmp";
  return base + "/recmgr-" + std::to_string(geteuid()) + "/socket";
}

bool SocketPathFromEnvironment() {
  const char* path = std::getenv("RECMGR_SOCKET");
  return path != nullptr && path[0] != '\0';
}

}  // namespace recmgr

namespace {

using namespace recmgr;

// How long a call waits for the record manager to take and answer it.
constexpr auto kCallTimeout = std::chrono::seconds(5);

}  // namespace

int16_t RecordManagerCall(int16_t operation, int16_t& status,
                          char positionBlock[kPositionBlockSize], void* dataBuffer,
                          int16_t& dataLength, char keyBuffer[kKeyBufferSize],
                          int16_t keyNumber) {
  // The call interface itself is the test whether the record manager is
  // resident: with nothing answering, only the status changes.
  const int16_t statusSent = status;
  status = kStatusNotLoaded;

  const auto deadline = wire::Clock::now() + kCallTimeout;
  const wire::Descriptor sock = wire::Connect(SocketPath(), deadline);
  // Whatever listens there must run as this user: a socket another user put
  // in a shared directory is not our record manager.
  if (sock.get() < 0 || !wire::PeerIsThisUser(sock.get())) return status;
  // Something of ours listens: from here on no answer means busy.
  status = kStatusBusy;

  wire::Request request;
  request.operation = operation;
  request.status = statusSent;
  std::memcpy(request.positionBlock.data(), positionBlock, kPositionBlockSize);
  request.dataLength = dataLength;
  const auto* data = static_cast<const unsigned char*>(dataBuffer);
  if (data != nullptr && dataLength > 0) request.data.assign(data, data + dataLength);
  std::memcpy(request.keyBuffer.data(), keyBuffer, kKeyBufferSize);
  request.keyNumber = keyNumber;
  if (!wire::SendAll(sock.get(), wire::Encode(request), deadline)) return status;

  std::vector<unsigned char> answerBytes(wire::answer::kHeaderSize);
  if (!wire::ReceiveAll(sock.get(), answerBytes, deadline)) return status;
  const std::optional<size_t> size = wire::AnswerSize(answerBytes, request.data.size());
  if (!size) return status;
  answerBytes.resize(*size);
  if (!wire::ReceiveAll(sock.get(), std::span(answerBytes).subspan(wire::answer::kHeaderSize),
                        deadline)) {
    return status;
  }
  const wire::Answer answer = wire::DecodeAnswer(answerBytes);

  // A complete answer: only now are the caller's buffers changed.
  std::memcpy(positionBlock, answer.positionBlock.data(), kPositionBlockSize);
  dataLength = answer.dataLength;
  if (!answer.data.empty()) std::memcpy(dataBuffer, answer.data.data(), answer.data.size());
  std::memcpy(keyBuffer, answer.keyBuffer.data(), kKeyBufferSize);
  status = answer.status;
  return status;
}
