#pragma once
// The running editor: the parts it is made of. The commands are handed the
// parts they need, the host's among them by name; the bindings' rows, the
// exit dialogue (which may end the program) and the failure handler take the
// whole editor.

#include <cstddef>
#include <deque>

#include "editor/commands/document.h"
#include "editor/commands/journal_keeping.h"
#include "editor/commands/kept_copies.h"
#include "editor/commands/mail_merge.h"
#include "editor/commands/printing.h"
#include "editor/commands/search_replace.h"
#include "editor/commands/session.h"
#include "editor/commands/spelling.h"
#include "editor/files/suite_files.h"
#include "editor/screen/screen.h"
#include "editor/screen/screen_height.h"
#include "platform/platform.h"

namespace quarlo {

struct Editor {
  // The text area is as tall as the host's screen allows, and follows it.
  explicit Editor(platform::Platform& host) : host(host), screen(host) {
    host.OnHeightChange([this](int oldRows) { FollowScreenHeight(screen, doc().letter, doc().view, oldRows); });
  }
  ~Editor() { host.OnHeightChange(nullptr); }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // The letter the commands work on.
  Document& doc() { return documents[active]; }
  const Document& doc() const { return documents[active]; }

  platform::Platform& host;
  // The host's parts, each named as the commands take it; the screen holds
  // the display.
  platform::Input& input = host;
  platform::Clock& clock = host;
  platform::Files& files = host;
  platform::UserFiles& userFiles = host;
  platform::Printers& printers = host;
  platform::Programs& programs = host;
  platform::Spelling& speller = host;
  platform::JournalStore& journalStore = host;
  Screen screen;
  Session session;
  // The letters open (one for now; a deque keeps each where it is while
  // more are opened) and which of them is the active one.
  std::deque<Document> documents{1};
  std::size_t active = 0;
  MergeState merge;
  SuiteConfig suite;
  SearchState search;
  SpellingState spelling;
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
