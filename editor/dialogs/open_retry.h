#pragma once
// Opening a file the user named, with the retry row while it cannot be
// opened.

#include <memory>
#include <string>

#include "editor/screen/screen.h"
#include "editor/text/flow.h"
#include "platform/files.h"

namespace quarlo {

// Opens path for reading; while it cannot be opened the retry row names the
// file (name) and why (missing, or unreadable): Enter tries again, any other
// key redraws the text area and throws CommandAbandoned{ResumeEditing}. A
// notice, when given, is shown on the message line before each try.
std::unique_ptr<platform::File> OpenWithRetry(Screen& screen, platform::Input& input, platform::Files& files,
                                              const Letter& letter, const View& view, const std::string& path,
                                              const std::string& name, const std::string& notice = {});

}  // namespace quarlo
