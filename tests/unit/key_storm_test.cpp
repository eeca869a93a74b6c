// Key storms: random keys from every table, random answers to every prompt,
// on a temporary directory. After every pass of the edit loop the loop's
// invariants must hold, and no failure may escape the handler.
//
// QUARLO_STORM_KEYS sets the number of keys (default 300000; `make soak`
// runs many more), QUARLO_STORM_SEED the seed (printed on failure).

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <random>
#include <sstream>

#include "tests/unit/editor_fixture.h"

namespace quarlo::testing {
namespace {

// An unset or empty variable gives the fallback. Text that does not start with a number becomes 0
// through strtol, so QUARLO_STORM_KEYS=abc feeds no key, the main loop never starts and the final
// check on runs fails.
long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

class KeyStorm {
 public:
  explicit KeyStorm(unsigned seed) : rng_(seed) {}

  // One draw from 0 to 99 picks the kind of key: 30 in 100 extended keys, 10 control characters, 5
  // the bytes 7F or FF, 10 Enter or Esc, 15 a whole prompt answer and 30 a single character. The
  // limits are cumulative, so a changed share moves the ones after it.
  std::string NextKey() {
    static const std::vector<int> kScans = {
        0x00, 0x4B, 0x4D, 0x48, 0x50, 0x53, 0x52, 0x47, 0x4F, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
        0x40, 0x41, 0x42, 0x6F, 0x43, 0x44, 0x77, 0x75, 0x0F, 0x11, 0x17, 0x23, 0x12, 0x30,
        0x22, 0x2D, 0x15, 0x84, 0x76, 0x49, 0x51, 0x2E, 0x14, 0x54, 0x1E, 0xFF};
    static const std::vector<std::string> kAnswers = {
        "1", "5", "24", "300", "312", "313", "0", "-7", "99999", "2.5", "abc", "NOTE.LTR",
        "a*b.ltr", "sub\\x.ltr", "Q:X", "*.*", "the", "y", "n", "Y", "N", "1", "2", "3", "S",
        "L", "+", "-", "9", "F", ".", ","};
    const int kind = Pick(100);
    if (kind < 30) return platform::key::Ext(kScans[Pick(kScans.size())]);
    if (kind < 40) return std::string(1, static_cast<char>(Pick(32)));  // control characters
    if (kind < 45) return Pick(2) ? "\x7f" : "\xff";
    if (kind < 55) return Pick(2) ? "\r" : "\x1b";
    if (kind < 70) return kAnswers[Pick(kAnswers.size())];
    // 32 + Pick(223) covers 32 to 254. Byte 255 is left out here and comes from the branch for 7F
    // and FF.
    return std::string(1, static_cast<char>(32 + Pick(223)));  // printable, CP437 too
  }

 private:
  // The distribution includes both ends, hence n - 1. n must be at least 1, since 0 would wrap to
  // the largest size_t.
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  std::mt19937 rng_;
};

std::string CheckInvariants(const Editor& s, const platform::ScriptedPlatform& host) {
  std::ostringstream why;
  if (s.doc().view.currentLine < 1 || s.doc().view.currentLine > kLineCapacity) why << "currentLine " << s.doc().view.currentLine << "; ";
  if (s.doc().view.topLine < 1 || s.doc().view.topLine > LastTopLine(s.screen))
    why << "window " << s.doc().view.topLine << "-" << BottomLine(s.screen, s.doc().view) << "; ";
  if (s.doc().view.currentLine < s.doc().view.topLine || s.doc().view.currentLine > BottomLine(s.screen, s.doc().view)) why << "cursor line outside window; ";
  if (s.doc().view.cursorColumn < 0 || s.doc().view.cursorColumn > kLineWidth) why << "cursorColumn " << s.doc().view.cursorColumn << "; ";
  if (s.doc().view.editLine.size() != static_cast<std::size_t>(kLineWidth)) why << "editLine length; ";
  // Only what can be typed is in the letter: no control character.
  for (int i = 1; i <= kLineCapacity; ++i)
    if (std::any_of(s.doc().letter[i].begin(), s.doc().letter[i].end(), [](char c) { return static_cast<unsigned char>(c) < 32; })) {
      why << "line " << i << " holds a control character; ";
      break;
    }
  if (host.Cursor().row != s.doc().view.currentLine - s.doc().view.topLine + 1 || host.Cursor().column != s.doc().view.cursorColumn + 1)
    why << "screen cursor " << host.Cursor().row << "," << host.Cursor().column << " vs state "
        << s.doc().view.currentLine - s.doc().view.topLine + 1 << "," << s.doc().view.cursorColumn + 1 << "; ";
  return why.str();
}

// Runs editors on the storm's keys until `keys` have gone in; with
// `resizes`, the screen also changes its height now and then between keys.
void RunStorm(long keys, unsigned seed, bool resizes) {
  SCOPED_TRACE("QUARLO_STORM_SEED=" + std::to_string(seed));
  TempDir dir;
  KeyStorm storm(seed);
  std::mt19937 heights(seed);
  const int kHeights[] = {24, 25, 33, 40, 61};
  long fed = 0;
  int runs = 0;
  while (fed < keys) {
    platform::ScriptedPlatform host;
    Editor s(host);
    ++runs;
    std::string lastKeys;
    host.beforeKeyRead = [&] {
      if (host.KeysLeft() == 0 && fed < keys) {
        if (resizes && heights() % 40 == 0) {
          const int rows = kHeights[heights() % std::size(kHeights)];
          host.Resize(rows);
          lastKeys += " rows=" + std::to_string(rows);
        }
        const std::string k = storm.NextKey();
        host.Press(k);
        ++fed;
        lastKeys = (lastKeys + " " + std::to_string(static_cast<unsigned char>(k.back()))).substr(
            lastKeys.size() > 120 ? 40 : 0);
      }
      if (host.printerBytes.size() > (1u << 20)) host.printerBytes.clear();
    };
    try {
      Next next = RunStartUp(s).next;
      while (next != Next::LeaveProgram) {
        next = Step(s, next);
        if (next == Next::EditLoop) {
          std::string broken = CheckInvariants(s, host);
          // The status line's range is the window at the screen's height.
          const int rows = host.ScreenRows();
          const std::string range = "(" + std::to_string(s.doc().view.topLine) + "-" +
                                    std::to_string(s.doc().view.topLine + rows - 2) + ")";
          if (s.screen.shown.statusLine && host.Text(rows, 1, 60).find(range) == std::string::npos)
            broken += "status line " + host.Text(rows, 1, 60) + " on " + std::to_string(rows) + " rows; ";
          ASSERT_EQ(broken, "") << "after keys ..." << lastKeys << " (key " << fed << ")";
        }
      }
    } catch (const platform::InputClosed&) {
    } catch (const platform::ProgramReplaced&) {
    }
  }
  EXPECT_GT(runs, 0);
}

TEST(KeyStormTest, InvariantsHoldWheneverTheLoopWaitsForTheNextKey) {
  RunStorm(EnvNumber("QUARLO_STORM_KEYS", 300000), static_cast<unsigned>(EnvNumber("QUARLO_STORM_SEED", 20261222)),
           false);
}

// The same with the terminal resized among the keys: the window keeps the
// cursor's line and stays within the letter at every height.
TEST(KeyStormTest, InvariantsHoldWheneverTheLoopWaitsWhileTheScreenChangesHeight) {
  RunStorm(EnvNumber("QUARLO_STORM_KEYS", 300000) / 3,
           static_cast<unsigned>(EnvNumber("QUARLO_STORM_SEED", 20261222)) + 1, true);
}

}  // namespace
}  // namespace quarlo::testing
