/*
 * Opens a file for reading and, after each failed try, asks on the message line whether to try
 * again; it ends with the opened file or by throwing out of the command.
 */
#include "editor/dialogs/open_retry.h"

#include "editor/dialogs/line_input.h"
#include "editor/text/shorten.h"
#include "platform/dos_errors.h"

namespace quarlo {
namespace {

// The retry row: true when the user pressed Enter.
bool AskRetryOpen(Screen& screen, platform::Input& input, const std::string& name, int code) {
  const bool missing = code == dos_error::kFileNotFound || code == dos_error::kPathNotFound;
  // With 23 characters of name the longer wording is 23 + 15 + 42 = 80, exactly one screen row.
  ShowMessage(screen, ShortenMiddle(name, 23) + (missing ? " was not found" : " cannot be read") +
                          "--Press <ENTER> to retry or <Esc> to abort");
  return WaitKeyUpper(screen, input) == key::kEnter;
}

}  // namespace

std::unique_ptr<platform::File> OpenWithRetry(Screen& screen, platform::Input& input, platform::Files& files,
                                              const Letter& letter, const View& view, const std::string& path,
                                              const std::string& name, const std::string& notice) {
  for (;;) {
    // Printed again on each pass, since the retry question has overwritten it.
    if (!notice.empty()) {
      BeginMessageLine(screen);
      screen.display.Print(notice);
    }
    try {
      return files.OpenForReading(path);
    } catch (const platform::HostError& error) {
      if (!AskRetryOpen(screen, input, name, error.code)) {
        // The throw skips the caller's remaining steps, so the letter is redrawn first.
        RedrawTextArea(screen, letter, view);
        throw CommandAbandoned{Next::ResumeEditing};
      }
    }
  }
}

}  // namespace quarlo
