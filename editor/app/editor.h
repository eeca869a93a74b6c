#pragma once
// The running editor: the parts it is made of. The commands are handed the
// parts they need; the bindings' rows, the exit dialogue (which may end the
// program) and the failure handler take the whole editor.

#include "editor/commands/journal_keeping.h"
#include "editor/commands/kept_copies.h"
#include "editor/commands/mail_merge.h"
#include "editor/commands/printing.h"
#include "editor/commands/search_replace.h"
#include "editor/commands/spelling.h"
#include "editor/dialogs/menus.h"
#include "editor/files/letter_files.h"
#include "editor/files/settings_file.h"
#include "editor/files/suite_files.h"
#include "editor/screen/screen.h"
#include "editor/screen/screen_height.h"
#include "editor/text/history.h"
#include "editor/text/letter.h"

namespace quarlo {

struct Editor {
  // The text area is as tall as the host's screen allows, and follows it.
  explicit Editor(platform::Platform& host) : host(host), screen(host) {
    view.textRows = host.ScreenRows() - 1;
    host.OnHeightChange([this](int oldRows) { FollowScreenHeight(screen, letter, view, oldRows); });
  }
  ~Editor() { host.OnHeightChange(nullptr); }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  platform::Platform& host;
  Screen screen;
  Letter letter;
  View view;
  TypingModes modes;
  MenuState menu;
  PrintSettings print;
  MergeState merge;
  SuiteConfig suite;
  SearchState search;
  LetterFile file;
  History history;
  SpellingState spelling;
  Preferences preferences;  // from the settings file, read at start
  JournalKeeping journal;
  KeptCopies kept;
};

// How the program ends: its exit status, and a line for standard error once
// the terminal is restored (empty: none).
struct Outcome {
  int status = 0;
  std::string message;
};

}  // namespace quarlo
