// Every key QUARLO uses, as each common terminal description spells it and
// in the xterm spelling that most terminals send whatever they are called,
// decodes to the editor's key, also where the description gives the same
// bytes to a capability the editor has no use for (urxvt's ESC [ 8 ^ is
// both kel and Ctrl-End; st names its Ctrl-End ESC [ 1 ; 5 F ked).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/input_decoder.h"
#include "platform/terminal/key_decoder.h"

namespace {

namespace keys = platform::keys;
using keys::Extended;

std::string DecodeAll(const keys::KeyTable& table, const std::string& bytes) {
  keys::Decoder decoder(table);
  decoder.Feed(bytes);
  std::string got;
  while (auto d = decoder.Next(keys::kEscapeDelayMs)) got += d->input.key;
  return got;
}

TEST(KeyCollisions, EveryKeyTheEditorUsesMeansItsKeyInEveryCommonTerminal) {
  struct Use {
    const char* capability;
    std::string key;
  };
  const Use uses[] = {
      {"kcuu1", Extended(0x48)}, {"kcud1", Extended(0x50)}, {"kcub1", Extended(0x4B)},
      {"kcuf1", Extended(0x4D)}, {"khome", Extended(0x47)}, {"kend", Extended(0x4F)},
      {"kpp", Extended(0x49)},   {"knp", Extended(0x51)},   {"kich1", Extended(0x52)},
      {"kdch1", Extended(0x53)}, {"kcbt", Extended(0x0F)},  {"kf1", Extended(0x3B)},
      {"kf2", Extended(0x3C)},   {"kf3", Extended(0x3D)},   {"kf4", Extended(0x3E)},
      {"kf5", Extended(0x3F)},   {"kf6", Extended(0x40)},   {"kf7", Extended(0x41)},
      {"kf8", Extended(0x42)},   {"kf9", Extended(0x43)},   {"kf10", Extended(0x44)},
      {"kf56", Extended(0x6F)},  // Alt-F8
      {"kHOM5", Extended(0x77)}, {"kEND5", Extended(0x75)}, {"kPRV5", Extended(0x84)},
      {"kNXT5", Extended(0x76)}, {"kLFT5", Extended(0x73)}, {"kRIT5", Extended(0x74)},
  };
  const char* const terms[] = {"xterm", "xterm-256color", "rxvt-unicode", "rxvt-unicode-256color", "st",
                               "st-256color", "screen", "screen-256color", "tmux", "tmux-256color", "linux",
                               "vt220", "kitty", "alacritty", "mlterm", "konsole", "konsole-256color", "vte",
                               "vte-256color"};
  const std::vector<keys::KeySequence> xterm = keys::XtermKeySequences();
  for (const char* term : terms) {
    auto description = platform::terminfo::Description::Load(term);
    if (!description) {
      ADD_FAILURE() << "no terminfo entry for " << term << " (ncurses-term installs it)";
      continue;
    }
    const keys::KeyTable table = keys::BuildKeyTable(*description, 127);
    for (const auto& use : uses) {
      const std::string bytes = description->String(use.capability);
      if (bytes.empty()) continue;  // the terminal has no such key
      EXPECT_EQ(DecodeAll(table, bytes), use.key) << term << " " << use.capability;
    }
    // The xterm spellings: the key they name, unless the description gives
    // the bytes to another key the editor uses.
    for (const auto& k : xterm) {
      std::string expected = keys::DecodeFunctionKey(k.keyName);
      if (expected == keys::kIllegal) continue;
      for (const auto& use : uses)
        if (description->String(use.capability) == k.sequence) expected = use.key;
      EXPECT_EQ(DecodeAll(table, k.sequence), expected) << term << " " << k.keyName;
    }
    EXPECT_EQ(DecodeAll(table, description->String("kbs")), "\b") << term << " kbs";
    // tmux sends its own Shift-Tab whatever TERM says.
    EXPECT_EQ(DecodeAll(table, "\x1b[Z"), Extended(0x0F)) << term << " CSI Z";
  }
}

}  // namespace
