// CPU time of the editor's heaviest commands on a full letter of 312 lines:
// whole-letter formatting and a replacement over every line. The editor runs
// on the scripted host; each iteration starts again from a copy of the
// prepared letter, restored outside the timed part.

#include <benchmark/benchmark.h>

#include <string>

#include "editor/app/edit_loop.h"
#include "editor/commands/refill_commands.h"
#include "editor/commands/search_replace.h"
#include "platform/scripted/scripted_platform.h"

namespace quarlo {
namespace {

// Paragraphs of seven lines of 48 to 78 characters, a blank line after each,
// so refilling to 70 moves words across every line. The words come from a
// small generator (the one bench/side_by_side.sh uses), so no two lines are
// alike. The last line is short: replacing on it never needs a line 313.
Letter MakeLetter() {
  static const char* const kWords[] = {
      "the", "letter", "of", "our", "customer", "and", "we", "thank", "you", "for", "order",
      "which", "was", "sent", "on", "Monday", "with", "invoice", "to", "your", "office", "in",
      "city", "delivery", "goods", "payment", "account", "date", "price", "terms", "company",
      "request", "meeting", "week", "report", "copy", "contract", "address", "reply", "questions"};
  constexpr long kWordCount = sizeof kWords / sizeof kWords[0];
  Letter letter;
  long x = 1;
  for (int n = 1; n <= kLineCapacity; ++n) {
    std::string line;
    if (n == 1) {
      line = "of the twelfth.";
    } else if (n == kLineCapacity) {
      line = "Yours faithfully";
    } else if (n % 8 != 0) {
      const std::size_t limit = 48 + static_cast<std::size_t>((n * 13) % 31);
      for (;;) {
        const long y = (x * 75 + 74) % 65537;
        const std::string word = kWords[y % kWordCount];
        if (line.size() + 1 + word.size() > limit) break;
        line += (line.empty() ? "" : " ") + word;
        x = y;
      }
    }
    letter.SetLine(n, line);
  }
  return letter;
}

// An editor that has been through start-up and left the start-up menu.
class StartedEditor {
 public:
  StartedEditor() {
    host.Press(platform::key::kEsc);
    try {
      RunEditor(editor);
    } catch (const platform::InputClosed&) {
    }
  }
  // Back to the prepared letter with the cursor on line 1 of the first page.
  void Reset(const Letter& letter) {
    editor.doc().letter = letter;
    editor.doc().view.editLine = letter[1];
    editor.doc().view.currentLine = 1;
    editor.doc().view.cursorColumn = 0;
    editor.doc().view.cursorRow = 1;
    editor.doc().view.topLine = 1;
    editor.session.modes.formatWidth = 70;
  }

  platform::ScriptedPlatform host;
  Editor editor{host};
};

const Letter& PreparedLetter() {
  static const Letter letter = MakeLetter();
  return letter;
}

void BM_FormatWholeLetter(benchmark::State& bench) {
  StartedEditor started;
  Editor& e = started.editor;
  for (auto _ : bench) {
    bench.PauseTiming();
    started.Reset(PreparedLetter());
    bench.ResumeTiming();
    benchmark::DoNotOptimize(
        Refill(e.screen, e.input, e.doc().letter, e.doc().view, e.session.modes, RefillScope::Letter));
  }
  // The letter really was refilled: the short first line takes words from the next.
  if (e.doc().letter[1] == PreparedLetter()[1]) bench.SkipWithError("the letter did not change");
}
BENCHMARK(BM_FormatWholeLetter);

// "order" becomes "purchase order" on lines 1 to 312: the few lines that grow
// past 79 characters are broken, each break shifting the rest of the letter
// down.
void BM_ReplaceWholeLetter(benchmark::State& bench) {
  StartedEditor started;
  Editor& e = started.editor;
  for (auto _ : bench) {
    bench.PauseTiming();
    started.Reset(PreparedLetter());
    started.host.Type("order\rpurchase order\r1\r312\r");
    bench.ResumeTiming();
    benchmark::DoNotOptimize(
        ReplaceText(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes, e.session.preferences));
  }
  bool replaced = false;
  for (int n = 1; n <= kLineCapacity; ++n)
    replaced = replaced || e.doc().letter[n].find("purchase order") != std::string_view::npos;
  if (!replaced) bench.SkipWithError("nothing was replaced");
}
BENCHMARK(BM_ReplaceWholeLetter);

}  // namespace
}  // namespace quarlo

BENCHMARK_MAIN();
