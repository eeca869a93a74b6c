// The terminal input decoder on any byte stream: fed in pieces, with quiet
// times between them, every result must be well formed (a key is one
// character or 0 + scan code; a paste holds no control character but line
// breaks and tabs; a mouse cell is counted from 1), and once the input has
// been quiet long enough nothing may be left held. The same bytes read one
// at a time within a piece (a terminal's reads split anywhere) decode to the
// same results. Lock states come only where they are asked for, and the
// answers to the start-up queries hold no negative number.
//
// Stream format: the first byte picks the tty's erase character (bit 0: 8,
// else 127), whether lock reports are read (bit 1) and the xterm table or that
// of a terminal description (bits 2-3). Then a byte FF n ends a piece of
// input that is followed by n milliseconds of quiet; everything else is
// terminal input.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/terminal/input_decoder.h"

namespace keys = platform::keys;

namespace {

const keys::KeyTable& Table(int which, int eraseCharacter) {
  static const char* const kTerms[] = {"xterm-256color", "rxvt-unicode-256color", "linux"};
  static std::map<int, keys::KeyTable> tables;
  const int id = which * 2 + (eraseCharacter == 8);
  auto it = tables.find(id);
  if (it != tables.end()) return it->second;
  keys::KeyTable table = keys::XtermKeyTable(keys::BackspaceFor("\x7f", eraseCharacter));
  if (which > 0)
    if (auto d = platform::terminfo::Description::Load(kTerms[which - 1]))
      table = keys::BuildKeyTable(*d, eraseCharacter);
  return tables.emplace(id, std::move(table)).first->second;
}

void Check(const keys::Decoded& d, bool reportLocks) {
  if (d.kind == keys::Decoded::Kind::kLocks && !reportLocks) std::abort();
  if (d.kind == keys::Decoded::Kind::kMode && (d.mode < 0 || d.value < 0)) std::abort();
  if (d.kind == keys::Decoded::Kind::kKittyFlags && d.value < 0) std::abort();
  if (d.kind != keys::Decoded::Kind::kInput) return;
  const platform::InputEvent& e = d.input;
  switch (e.kind) {
    case platform::InputEvent::Kind::kKey: {
      const bool character = e.key.size() == 1;
      const bool extended = e.key.size() == 2 && e.key[0] == '\0';
      if (!character && !extended) std::abort();
      break;
    }
    case platform::InputEvent::Kind::kPaste:
      for (unsigned char c : e.text)
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) std::abort();
      break;
    case platform::InputEvent::Kind::kMouse:
      if (e.mouse.row < 1 || e.mouse.column < 1) std::abort();
      break;
    case platform::InputEvent::Kind::kNotice:
      std::abort();  // notices come from the host, never from the bytes
  }
}

// Everything a result says, for comparing two runs.
std::string Describe(const keys::Decoded& d) {
  const platform::InputEvent& e = d.input;
  const platform::MouseEvent& m = e.mouse;
  return std::to_string(static_cast<int>(d.kind)) + '/' + std::to_string(static_cast<int>(e.kind)) + '/' + e.key +
         '/' + e.text + '/' +
         std::to_string(m.row) + ',' + std::to_string(m.column) + ',' + std::to_string(static_cast<int>(m.button)) +
         ',' + std::to_string(m.press) + std::to_string(m.alt) + std::to_string(m.ctrl) + '/' +
         std::to_string(d.capsLock) + std::to_string(d.numLock) + '/' + std::to_string(d.mode) + ',' +
         std::to_string(d.value) + '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int eraseCharacter = (data[0] & 1) ? 8 : 127;
  const bool reportLocks = (data[0] & 2) != 0;
  const keys::KeyTable& table = Table((data[0] >> 2) % 4, eraseCharacter);
  keys::Decoder decoder(table), split(table);
  decoder.ReportLocks(reportLocks);
  split.ReportLocks(reportLocks);
  std::string piece, whole, bytewise;
  auto drain = [&](int quietMs) {
    decoder.Feed(piece);
    for (std::size_t n = 0; auto d = decoder.Next(quietMs); ++n) {
      if (n > 1000000) std::abort();  // results out of nothing
      Check(*d, reportLocks);
      whole += Describe(*d);
    }
    for (const char c : piece) {
      split.Feed(std::string_view(&c, 1));
      while (auto d = split.Next(0)) bytewise += Describe(*d);
    }
    while (auto d = split.Next(quietMs)) bytewise += Describe(*d);
    if (whole != bytewise) std::abort();
    piece.clear();
  };
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size) {
      drain(data[i + 1] * 8);
      ++i;
    } else {
      piece += static_cast<char>(data[i]);
    }
  }
  drain(0);
  drain(keys::kPasteDelayMs);
  if (decoder.Holding()) std::abort();  // quiet long enough, yet something is held
  return 0;
}
