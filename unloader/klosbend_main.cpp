// KLOSBEND: frees the memory of the resident record manager. It asks the
// record manager to reset (give up everything it holds for this user) and
// then to stop and unload itself, and reports the outcome in one line. It
// takes no arguments (any but --help and --version are ignored), reads no
// files and asks nothing; the outcome is on the screen only, so the exit
// status is always 0.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/recmgr/recmgr_call.h"

namespace {

// The record manager's data buffer length for these calls; no data is sent.
constexpr int16_t kDataBufferLength = 2560;

// Colours and clearing are for a screen only: piped or redirected output
// gets the message lines alone.
bool OutputIsScreen() {
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) && term != nullptr && std::strcmp(term, "dumb") != 0;
}

// A status as the messages show it: a leading blank for a value that is not
// negative (the minus sign takes that place otherwise) and a trailing blank.
std::string FormatStatus(int16_t status) {
  return (status >= 0 ? " " : "") + std::to_string(status) + " ";
}

const char kUsage[] =
    "Usage: klosbend\n"
    "Resets the resident record manager and unloads it, and says how that went.\n"
    "It takes no arguments; any but these are ignored:\n"
    "  -h, --help      show this help and exit\n"
    "  -V, --version   show the version and exit\n"
    "The record manager is found at $RECMGR_SOCKET, or recmgr-<uid>/socket under\n"
    "$XDG_RUNTIME_DIR (or /tmp). See `man klosbend`.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version" || arg == "-V") {
      std::puts("klosbend " QUARLO_VERSION);
      return 0;
    }
  }
  const bool screen = OutputIsScreen();
  if (screen) std::fputs("\033[0;97;40m\033[2J\033[H", stdout);  // white on black, clear
  std::puts("Unloading Btrieve Record Manager");

  int16_t status = recmgr::kStatusOk;
  char positionBlock[recmgr::kPositionBlockSize];
  char keyBuffer[recmgr::kKeyBufferSize];
  std::memset(positionBlock, ' ', sizeof positionBlock);
  std::memset(keyBuffer, ' ', sizeof keyBuffer);
  int16_t dataLength = kDataBufferLength;
  const int16_t keyNumber = 0;

  RecordManagerCall(recmgr::kOperationReset, status, positionBlock, nullptr, dataLength,
                    keyBuffer, keyNumber);
  if (status == recmgr::kStatusNotLoaded) {
    std::puts("Btrieve was not loaded");
    std::puts("");
  } else if (status == recmgr::kStatusBusy) {
    std::puts("Btrieve is loaded but busy: it took the call and did not answer");
    std::puts("Nothing was unloaded; try again");
  } else if (status != recmgr::kStatusOk) {
    std::printf("Error unloading Btrieve : a%s\n", FormatStatus(status).c_str());
  } else {
    RecordManagerCall(recmgr::kOperationStop, status, positionBlock, nullptr, dataLength,
                      keyBuffer, keyNumber);
    if (status != recmgr::kStatusOk) {
      std::printf("Error unloading Btrieve : b%s\n", FormatStatus(status).c_str());
    } else {
      std::puts("Memory used by Btrieve has been released");
    }
  }

  if (screen) std::fputs("\033[0m", stdout);  // hand the terminal back in its own colours
  return 0;
}
