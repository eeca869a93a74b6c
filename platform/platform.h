#pragma once
// What the editor may ask of the host, in parts by what they are: the
// display, input, the clock, files, the printer, spelling, other programs
// and the journal store. A function takes the parts it uses; Platform bundles
// them for main() and the tests. Two implementations: the terminal
// (platform/terminal, over terminfo) and the scripted host of the tests
// (platform/scripted). Nothing under editor/ includes a host header; it
// reaches the machine only through these interfaces.

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/journal_store.h"
#include "platform/printers.h"
#include "platform/programs.h"
#include "platform/spelling.h"

namespace platform {

class Platform : public Display,
                 public Input,
                 public Clock,
                 public Files,
                 public UserFiles,
                 public Printers,
                 public Spelling,
                 public Programs,
                 public JournalStore {
 public:
  ~Platform() override = default;
};

}  // namespace platform
