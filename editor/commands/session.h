#pragma once
// What belongs to the run rather than to one letter: the settings read at
// start, the letter named on the command line, the typing modes and widths,
// the print settings and where the menu was left.

#include <string>

#include "editor/dialogs/menus.h"
#include "editor/files/letter_files.h"
#include "editor/files/settings_file.h"
#include "editor/screen/view.h"
#include "editor/text/file_facts.h"
#include "editor/text/print_layout.h"

namespace quarlo {

struct Session {
  Preferences preferences;          // from the settings file, read at start
  Charset charset = Charset::Auto;  // from the start-up settings
  // The letter named on the command line until it has been loaded: a clear
  // of the letter tries it again.
  std::string startLetter;
  TypingModes modes;
  PrintSettings print;
  MenuState menu;
};

// How a new letter is written: as the character set setting writes one,
// with the line ends the preferences give, if they give any.
FileFormat NewLetterFormat(const Session& session);
// What a new letter resets of the run's settings: the two widths (to the
// preferences') and the page length. Word wrap, insert, the ruler and the
// menu stay as they are.
void ResetForNewLetter(Session& session);

}  // namespace quarlo
