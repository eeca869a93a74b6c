#pragma once
// DOS-era runtime error numbers. The host reports every failure with one of
// these, and the editor's error report shows them, so users see the numbers
// they know from the original program.

#include <string>

namespace dos_error {
constexpr int kIllegalFunctionCall = 5;
constexpr int kOverflow = 6;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kDeviceIoError = 57;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kDiskMediaError = 72;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace dos_error

namespace platform {

// Thrown by every host file, printer and program operation that fails.
struct HostError {
  int code;  // one of dos_error::k...
  // What the host itself was told, when that says more than the number: the
  // first line of the print spooler's answer. Usually empty.
  std::string message = {};
};

// Maps a POSIX errno value to the DOS error number a user would have seen.
int DosErrorFromErrno(int err);

}  // namespace platform
