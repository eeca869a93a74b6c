// File names between code page 437 (the editor) and UTF-8 (the disk).

#include "platform/file_names.h"

#include <gtest/gtest.h>

namespace names = platform::file_names;

namespace {

TEST(FileNames, CodePageNamesBecomeUtf8AndComeBack) {
  const struct {
    const char* cp437;
    const char* disk;
  } cases[] = {
      {"NOTE.LTR", "NOTE.LTR"},
      {"\x82t\x82.ltr", "\xC3\xA9t\xC3\xA9.ltr"},         // été
      {"\x9A" "ber \xE1", "\xC3\x9C" "ber \xC3\x9F"},      // Über ß
      {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},  // ╔═╗
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names::ToDisk(c.cp437), c.disk) << c.cp437;
    EXPECT_EQ(names::FromDisk(c.disk), c.cp437) << c.disk;
  }
}

TEST(FileNames, WhatIsNotACodePageCharacterIsShownByteForByte) {
  const char* const kept[] = {
      "caf\xE9.ltr",          // Latin-1, not UTF-8
      "\xC3",                 // a character cut short
      "\xE2\x82\xAC.ltr",     // the euro: UTF-8, but not in the code page
      "\xC0\xAF",             // an overlong "/"
      "\xED\xA0\x80",         // a surrogate
  };
  for (const char* name : kept) EXPECT_EQ(names::FromDisk(name), name) << name;
  EXPECT_EQ(names::FromDisk("\xC3\xA9\xFF"), "\x82\xFF");
}

TEST(FileNames, ScreenTextReplacesWhatCannotBeShown) {
  EXPECT_EQ(names::ToScreenText("lp: \xC3\xA9\tno \xE2\x82\xAC \xFF"), "lp: \x82 no ? ?");
}

TEST(FileNames, CaseIsIgnoredForLettersWithCapitals) {
  EXPECT_TRUE(names::SameIgnoringCase("note.ltr", "NOTE.LTR"));
  EXPECT_TRUE(names::SameIgnoringCase("\x82t\x82", "\x90T\x90"));  // été, ÉTÉ
  EXPECT_TRUE(names::SameIgnoringCase("\x87\x94\xA4", "\x80\x99\xA5"));  // çöñ, ÇÖÑ
  EXPECT_FALSE(names::SameIgnoringCase("\x83", "A"));  // â has no capital in the code page
  EXPECT_FALSE(names::SameIgnoringCase("note", "notes"));
}

}  // namespace
