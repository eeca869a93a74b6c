// The socket side of the record manager's wire, shared by the call and the
// resident stand-in: the address, the peer check and the send and receive
// loops. Sockets here are non-blocking; every wait has a deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include <sys/un.h>

#include "platform/unique_fd.h"

namespace recmgr::wire {

using Clock = std::chrono::steady_clock;

// A descriptor closed when it goes out of scope.
using Descriptor = platform::UniqueFd;

// The address of the socket file at path; nullopt when the path is too long.
std::optional<sockaddr_un> SocketAddress(const std::string& path);

// A connection to the socket at path, made non-blocking, or an invalid
// descriptor when nothing listens there. A full queue is waited on until the
// deadline.
Descriptor Connect(const std::string& path, Clock::time_point deadline);

// True when the process at the other end runs as this process's user.
bool PeerIsThisUser(int fd);

// One step that does not wait: how many bytes went (0 when the socket would
// block), or nullopt when the peer has gone or the socket failed.
std::optional<size_t> SendSome(int fd, std::span<const unsigned char> bytes);
std::optional<size_t> ReceiveSome(int fd, std::span<unsigned char> into);

// All of it before the deadline, or false.
bool SendAll(int fd, std::span<const unsigned char> bytes, Clock::time_point deadline);
bool ReceiveAll(int fd, std::span<unsigned char> into, Clock::time_point deadline);

// Milliseconds from now to the deadline, for poll: never below 0.
int MillisecondsUntil(Clock::time_point deadline);

}  // namespace recmgr::wire
