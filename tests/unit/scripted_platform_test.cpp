/*
 * Checks the scripted host's screen and its keys without a terminal: printing and scrolling change
 * cells and attributes that the tests read back. Key reads draw on two sources, with typed-ahead
 * keys served before the script's. Discarding empties only the typed-ahead keys and adds them to a
 * running count. Once both sources are used up, a waiting read throws InputClosed.
 */
#include <gtest/gtest.h>

#include "platform/scripted/scripted_platform.h"

using platform::ScriptedPlatform;

TEST(HostBase, BiosScrollMovesRowsAndBlanksTheFreedOne) {
  ScriptedPlatform host;
  host.SetColours(7, 0, 0);
  host.Locate(1, 1);
  host.Print("first");
  host.Locate(2, 1);
  host.Print("second");
  // Function 7 moves rows down and 6 moves them up. The corners count from 0, while Text and Row
  // count from 1.
  host.BiosScroll(7, 0, 0, 23, 79, 1, 0x17);
  EXPECT_EQ(host.Text(2, 1, 5), "first");
  EXPECT_EQ(host.Text(3, 1, 6), "second");
  EXPECT_EQ(host.Row(1), std::string(80, ' '));
  EXPECT_EQ(host.Attribute(1, 1), 0x17);
  host.BiosScroll(6, 0, 0, 23, 79, 1, 0x07);
  EXPECT_EQ(host.Text(1, 1, 5), "first");
}

TEST(HostBase, PrintUsesThePrintColoursAndAdvances) {
  ScriptedPlatform host;
  host.SetColours(14, 1, 1);
  host.Locate(25, 1);
  host.Print("Hi");
  // Background 1 times 16 plus foreground 14 gives 0x1E.
  EXPECT_EQ(host.Attribute(25, 1), 0x1E);
  EXPECT_EQ(host.CursorColumn(), 3);
}

TEST(ScriptedHost, TypedAheadKeysComeFirstAndDiscardDropsAndCountsOnlyThem) {
  ScriptedPlatform host;
  host.Type("ab");
  host.TypeAhead({"x", "y"});
  EXPECT_EQ(host.WaitKey(), "x");
  host.DiscardPendingKeys();
  EXPECT_EQ(host.DiscardedKeys(), 1);
  EXPECT_EQ(host.KeysLeft(), 2u);  // the script is not typeahead
  host.DiscardPendingKeys();
  EXPECT_EQ(host.DiscardedKeys(), 1);
  host.TypeAhead({"z"});
  EXPECT_EQ(host.PollKeyNow(), "z");
  EXPECT_EQ(host.PollKey(), "a");
  EXPECT_EQ(host.WaitKey(), "b");
}

TEST(ScriptedHost, KeysTypedDuringAPauseWaitInTheBuffer) {
  ScriptedPlatform host;
  host.duringPause = [&] { host.TypeAhead({"q"}); };
  host.Type("s");
  host.Pause(0.1);
  EXPECT_EQ(host.PollKey(), "q");
  EXPECT_EQ(host.PollKey(), "s");
  host.Pause(0.1);
  host.DiscardPendingKeys();
  EXPECT_EQ(host.DiscardedKeys(), 1);
  EXPECT_THROW(host.WaitKey(), platform::InputClosed);
}
