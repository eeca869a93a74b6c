#pragma once
// Letters on disk, as menu 1 handles them: save whole or in part, load,
// insert, clear, list; and the reset of the letter.

#include <memory>
#include <string>

#include "editor/commands/document.h"
#include "editor/commands/journal_keeping.h"
#include "editor/commands/kept_copies.h"
#include "editor/commands/session.h"
#include "editor/files/suite_files.h"
#include "editor/files/letter_files.h"
#include "editor/screen/screen.h"
#include "editor/text/flow.h"

namespace quarlo {

Next SaveWholeLetter(Screen& screen, platform::Input& input, platform::Files& files, const Letter& letter,
                     const SuiteConfig& suite, FileFacts& file);  // menu 1 S
Next SaveLineRange(Screen& screen, platform::Input& input, platform::Files& files, const Letter& letter,
                   const View& view, const SuiteConfig& suite,
                   FileFacts& file);  // menu 1 M
// A letter someone else has open is asked about first; what an ended QUARLO
// left of it (its journal, a recovery copy) is offered after it is loaded.
// The letter is read as the character set setting reads files.
Next LoadLetter(Screen& screen, platform::Input& input, platform::Files& files, platform::UserFiles& userFiles,
                platform::JournalStore& store, Document& doc, Charset charset, const SuiteConfig& suite,
                JournalKeeping& journal,
                KeptCopies& kept);  // menu 1 L
Next InsertLetterFile(Screen& screen, platform::Input& input, platform::Files& files, Letter& letter, View& view,
                      const SuiteConfig& suite,
                      Charset charset);  // menu 1 I
Next ClearLetter(Screen& screen, platform::Input& input, platform::Files& files, platform::JournalStore& store,
                 Document& doc, Session& session, const SuiteConfig& suite,
                 JournalKeeping& journal);  // menu 1 C
Next ListFiles(Screen& screen, platform::Input& input, platform::Files& files, const Letter& letter, const View& view,
               TypingModes& modes);  // menu 1 D

// A new letter in the document (written as the session writes new
// letters), the session's settings reset as a new letter resets them, drawn
// on a cleared screen; then the command-line letter while it has not been
// loaded. Returns where the editor goes on: the menu. The journal follows
// the letter; a command-line letter someone else has open is asked about
// first.
Next FreshLetter(Screen& screen, platform::Input& input, platform::Files& files, platform::JournalStore& store,
                 Document& doc, Session& session, const SuiteConfig& suite, JournalKeeping& journal);
// Loads the letter at path into lines 1..311, asking to retry while it
// cannot be opened (name is what the messages show); throws
// CommandAbandoned when the user gives up.
// The letter becomes exactly the file, and the file's text the one saved;
// the file's format is the one the letter is saved in.
void LoadLetterFile(Screen& screen, platform::Input& input, platform::Files& files, Letter& letter, View& view,
                    FileFacts& file, Charset charset, const std::string& path, const std::string& name);

}  // namespace quarlo
