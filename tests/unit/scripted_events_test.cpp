// Pastes and mouse reports on the scripted host: whole to the event reads,
// in script order with the keys; to the key reads a paste is its characters
// typed and a mouse report is not there.

#include <gtest/gtest.h>

#include "platform/scripted/scripted_platform.h"

namespace {

using platform::InputEvent;
using platform::MouseEvent;
using platform::ScriptedPlatform;

TEST(ScriptedEvents, EventReadsGetPastesAndClicksInScriptOrder) {
  ScriptedPlatform host;
  host.Type("a");
  host.Paste("one\ntwo");
  host.Click(3, 7);
  host.Type("b");
  const InputEvent first = host.WaitEvent();
  EXPECT_EQ(first.kind, InputEvent::Kind::kKey);
  EXPECT_EQ(first.key, "a");
  const InputEvent paste = host.WaitEvent();
  EXPECT_EQ(paste.kind, InputEvent::Kind::kPaste);
  EXPECT_EQ(paste.text, "one\ntwo");
  const auto click = host.PollEvent();
  ASSERT_TRUE(click);
  EXPECT_EQ(click->kind, InputEvent::Kind::kMouse);
  EXPECT_EQ(click->mouse.row, 3);
  EXPECT_EQ(click->mouse.column, 7);
  EXPECT_EQ(click->mouse.button, MouseEvent::Button::kLeft);
  EXPECT_EQ(host.WaitEvent().key, "b");
  EXPECT_THROW(host.WaitEvent(), platform::InputClosed);
}

TEST(ScriptedEvents, KeyReadsSeeNeitherAPasteNorTheMouse) {
  ScriptedPlatform host;
  host.Paste("x\ny");
  host.Mouse({1, 1, MouseEvent::Button::kWheelDown, true, false, false});
  host.Type("z");
  EXPECT_EQ(host.WaitKey(), "z");
  EXPECT_THROW(host.WaitEvent(), platform::InputClosed) << "the paste and the wheel report went by with the key";
}

}  // namespace
