#pragma once
// The preferences panel (menu 7 P): every setting with the value in force,
// changed in place, applied at once where the running editor can take it,
// and written to quarlo.conf on S.

#include "editor/files/letter_files.h"
#include "editor/files/settings_file.h"
#include "editor/screen/screen.h"
#include "editor/text/flow.h"

namespace quarlo {

Next PreferencesPanel(Screen& screen, platform::Input& input, platform::UserFiles& userFiles,
                      platform::Programs& programs, const Letter& letter, const View& view, TypingModes& modes,
                      Preferences& preferences, Charset& charset);

}  // namespace quarlo
