#include "platform/recmgr/recmgr_call.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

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

// How long a call waits for the record manager to take and answer it. The
// record manager gives up on a silent caller after two seconds, so a caller
// queued behind one still gets its answer within this time.
constexpr int kCallTimeoutSeconds = 5;

class Socket {
 public:
  Socket() : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool SendAll(int fd, const unsigned char* bytes, size_t count) {
  while (count > 0) {
    ssize_t sent = send(fd, bytes, count, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes += sent;
    count -= static_cast<size_t>(sent);
  }
  return true;
}

bool ReceiveAll(int fd, unsigned char* bytes, size_t count) {
  while (count > 0) {
    ssize_t got = recv(fd, bytes, count, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

// Connects to the record manager; false when nothing of ours answers there.
bool Connect(const Socket& sock) {
  if (sock.fd() < 0) return false;
  const std::string path = SocketPath();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  timeval timeout{kCallTimeoutSeconds, 0};
  setsockopt(sock.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  setsockopt(sock.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (connect(sock.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return false;
  }
  // Whatever listens there must run as this user: a socket another user put
  // in a shared directory is not our record manager.
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(sock.fd(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
  return peer.uid == geteuid();
}

}  // namespace

int16_t RecordManagerCall(int16_t operation, int16_t& status,
                          char positionBlock[kPositionBlockSize], void* dataBuffer,
                          int16_t& dataLength, char keyBuffer[kKeyBufferSize],
                          int16_t keyNumber) {
  // The call interface itself is the test whether the record manager is
  // resident: with nothing answering, only the status changes.
  const int16_t statusSent = status;
  status = kStatusNotLoaded;

  Socket sock;
  if (!Connect(sock)) return status;

  const size_t capacity =
      dataBuffer == nullptr ? 0 : static_cast<size_t>(std::max<int16_t>(dataLength, 0));
  std::vector<unsigned char> request(wire::kRequestHeaderSize + capacity +
                                     wire::kRequestTailSize);
  unsigned char* at = request.data();
  wire::PutPrologue(at);
  wire::PutSigned16(at + 6, operation);
  wire::PutSigned16(at + 8, statusSent);
  std::memcpy(at + 10, positionBlock, kPositionBlockSize);
  wire::PutSigned16(at + 138, dataLength);
  wire::Put16(at + 140, static_cast<uint16_t>(capacity));
  at += wire::kRequestHeaderSize;
  if (capacity > 0) std::memcpy(at, dataBuffer, capacity);
  at += capacity;
  std::memcpy(at, keyBuffer, kKeyBufferSize);
  wire::PutSigned16(at + kKeyBufferSize, keyNumber);
  if (!SendAll(sock.fd(), request.data(), request.size())) return status;

  unsigned char header[wire::kAnswerHeaderSize];
  if (!ReceiveAll(sock.fd(), header, sizeof header) || !wire::PrologueValid(header)) {
    return status;
  }
  const size_t answerBytes = wire::Get16(header + 138);
  if (answerBytes > capacity) return status;
  std::vector<unsigned char> rest(answerBytes + wire::kAnswerTailSize);
  if (!ReceiveAll(sock.fd(), rest.data(), rest.size())) return status;

  // A complete answer: only now are the caller's buffers changed.
  std::memcpy(positionBlock, header + 8, kPositionBlockSize);
  dataLength = wire::GetSigned16(header + 136);
  if (answerBytes > 0) std::memcpy(dataBuffer, rest.data(), answerBytes);
  std::memcpy(keyBuffer, rest.data() + answerBytes, kKeyBufferSize);
  status = wire::GetSigned16(header + 6);
  return status;
}
