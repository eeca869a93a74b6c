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
  EXPECT_EQ(host.Attribute(25, 1), 0x1E);
  EXPECT_EQ(host.CursorColumn(), 3);
}
