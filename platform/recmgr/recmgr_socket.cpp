/*
 * Carries bytes over the Unix domain socket between a caller and the resident record manager, with
 * waits bounded by a deadline. Connect hands back a non-blocking descriptor. SendSome and
 * ReceiveSome make one transfer without waiting, and SendAll and ReceiveAll repeat them, polling
 * when the socket has no room or no data. The resident process uses the single-step pair from its
 * own poll loop.
 */
#include "platform/recmgr/recmgr_socket.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace recmgr::wire {

std::optional<sockaddr_un> SocketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating NUL must fit too: with the 108-byte sun_path of Linux, a path of 107
  // characters passes and one of 108 is refused.
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

Descriptor Connect(const std::string& path, Clock::time_point deadline) {
  const std::optional<sockaddr_un> address = SocketAddress(path);
  if (!address) return Descriptor();
  // Blocking only while connecting: a Unix socket's connect waits for room in
  // the listener's queue for as long as the send timeout allows.
  Descriptor sock(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
  // A timeout of zero would mean no limit to the kernel, so a deadline already reached must end
  // here.
  if (sock.get() < 0 || wait.count() <= 0) return Descriptor();
  // 2.5 seconds left, 2500000 microseconds, become 2 and 500000.
  timeval timeout{static_cast<time_t>(wait.count() / 1000000),
                  static_cast<suseconds_t>(wait.count() % 1000000)};
  if (setsockopt(sock.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0 ||
      connect(sock.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      fcntl(sock.get(), F_SETFL, fcntl(sock.get(), F_GETFL) | O_NONBLOCK) != 0) {
    return Descriptor();
  }
  return sock;
}

bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid();
}

namespace {

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

bool WaitFor(int fd, short event, Clock::time_point deadline) {
  pollfd waitFor{fd, event, 0};
  int ready;
  do {
    // Worked out anew on each pass, so repeated signals cannot stretch the wait past the deadline.
    ready = poll(&waitFor, 1, MillisecondsUntil(deadline));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

std::optional<size_t> SendSome(int fd, std::span<const unsigned char> bytes) {
  for (;;) {
    // With MSG_NOSIGNAL a vanished peer gives EPIPE instead of a SIGPIPE that could end the
    // calling program.
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) return static_cast<size_t>(sent);
    if (sent < 0 && errno == EINTR) continue;
    // Zero means try again once writable; nullopt means the connection is finished.
    if (sent < 0 && WouldBlock()) return 0;
    return std::nullopt;
  }
}

std::optional<size_t> ReceiveSome(int fd, std::span<unsigned char> into) {
  if (into.empty()) return 0;  // recv would say 0, which means the peer closed
  for (;;) {
    const ssize_t got = recv(fd, into.data(), into.size(), 0);
    if (got > 0) return static_cast<size_t>(got);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && WouldBlock()) return 0;
    return std::nullopt;  // closed by the peer, or failed
  }
}

bool SendAll(int fd, std::span<const unsigned char> bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    const std::optional<size_t> sent = SendSome(fd, bytes);
    if (!sent) return false;
    bytes = bytes.subspan(*sent);
    if (*sent == 0 && !WaitFor(fd, POLLOUT, deadline)) return false;
  }
  return true;
}

bool ReceiveAll(int fd, std::span<unsigned char> into, Clock::time_point deadline) {
  while (!into.empty()) {
    const std::optional<size_t> got = ReceiveSome(fd, into);
    if (!got) return false;
    into = into.subspan(*got);
    if (*got == 0 && !WaitFor(fd, POLLIN, deadline)) return false;
  }
  return true;
}

int MillisecondsUntil(Clock::time_point deadline) {
  // Rounded up, so 0.4 ms left waits 1 ms instead of giving up early. A past deadline gives 0, as
  // a negative timeout would make poll wait forever.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace recmgr::wire
