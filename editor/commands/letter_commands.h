#pragma once
// Letters on disk, as menu 1 handles them: save whole or in part, load,
// insert, clear, list; and the reset of the letter.

#include <memory>
#include <string>

#include "editor/commands/journal_keeping.h"
#include "editor/commands/kept_copies.h"
#include "editor/files/suite_files.h"
#include "editor/files/letter_files.h"
#include "editor/files/settings_file.h"
#include "editor/screen/screen.h"
#include "editor/text/flow.h"
#include "editor/text/history.h"

namespace quarlo {

Next SaveWholeLetter(Screen& screen, const Letter& letter, const SuiteConfig& suite, LetterFile& file);  // menu 1 S
Next SaveLineRange(Screen& screen, const Letter& letter, const View& view, const SuiteConfig& suite,
                   LetterFile& file);  // menu 1 M
// A letter someone else has open is asked about first; what an ended QUARLO
// left of it (its journal, a recovery copy) is offered after it is loaded.
Next LoadLetter(Screen& screen, Letter& letter, View& view, const SuiteConfig& suite, LetterFile& file,
                History& history, JournalKeeping& journal, KeptCopies& kept);  // menu 1 L
Next InsertLetterFile(Screen& screen, Letter& letter, View& view, const SuiteConfig& suite,
                      Charset charset);  // menu 1 I
Next ClearLetter(Screen& screen, Letter& letter, View& view, TypingModes& modes, PrintSettings& print,
                 const SuiteConfig& suite, LetterFile& file, const Preferences& preferences,
                 JournalKeeping& journal);  // menu 1 C
Next ListFiles(Screen& screen, const Letter& letter, const View& view, TypingModes& modes);  // menu 1 D

// A blank letter with the settings of a new start (the widths and new
// letters' line ends as the preferences give them), drawn on a cleared
// screen; then the command-line letter while it has not been loaded.
// Returns where the editor goes on: the menu. The journal follows the
// letter; a command-line letter someone else has open is asked about first.
Next FreshLetter(Screen& screen, Letter& letter, View& view, TypingModes& modes, PrintSettings& print,
                 const SuiteConfig& suite, LetterFile& file, const Preferences& preferences,
                 JournalKeeping& journal);
// Loads the letter at path into lines 1..311, asking to retry while it
// cannot be opened (name is what the messages show); throws
// CommandAbandoned when the user gives up.
// The letter becomes exactly the file, and the file's text the one saved;
// the file's format is the one the letter is saved in.
void LoadLetterFile(Screen& screen, Letter& letter, View& view, LetterFile& file, const std::string& path,
                    const std::string& name);

}  // namespace quarlo
