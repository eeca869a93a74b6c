#pragma once
#include <string>

#include "editor/files/letter_files.h"
#include "editor/text/letter.h"
#include "platform/platform.h"

namespace quarlo {
// When the terminal goes away under a letter that holds text, the letter is
// written (as a save writes it, in the letter's format) to a new recovery
// file: "QUARLO.SAV" in the letter directory, or "QUARLO.SV1", "QUARLO.SV2",
// ... when that name is taken; the host falls back to other places
// (Platform::KeepRecoveryFile). An existing file is never overwritten.
// Returns where it went or why it could not be written; both are empty when
// the letter was blank.
platform::RecoveryOutcome WriteRecoveryFile(platform::Platform& host, const Letter& letter, const FileFormat& format,
                                            const std::string& letterDirectory);
}  // namespace quarlo
