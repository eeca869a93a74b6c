#pragma once
#include <string>

#include "editor/files/letter_files.h"
#include "editor/text/letter.h"
#include "platform/platform.h"

namespace quarlo {
// When the terminal goes away under a letter that holds text, the letter is
// written (as a save writes it, in the letter's format) to "QUARLO.SAV" in
// the letter directory, or to "QUARLO.SV1", "QUARLO.SV2", ... when that
// exists already; an existing
// recovery file is never overwritten. Returns the name written, or "" when
// the letter was blank or nothing could be written.
std::string WriteRecoveryFile(platform::Platform& host, const Letter& letter, const FileFormat& format,
                              const std::string& letterDirectory);
}  // namespace quarlo
