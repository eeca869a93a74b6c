/*
 * Builds and reads back the bytes of a recovery file: letter text, a Ctrl-Z, then a note of
 * "key=value" lines. WriteRecoveryFile makes the note from the letter's file facts and hands the
 * bytes to the host; ReadKeptLetter goes the other way, reading the note first because its
 * encoding decides how the letter's bytes are taken. Writer and reader share the start text and
 * the word tables, so a change to either also affects copies already on disk.
 */
#include "editor/files/recovery.h"

#include <utility>

namespace quarlo {
namespace {

const std::string kNoteStart = "QUARLO recovery copy\r\n";

constexpr struct {
  Encoding encoding;
  const char* word;
} kEncodingWords[] = {{Encoding::Cp437, "cp437"}, {Encoding::Utf8, "utf-8"}};
constexpr struct {
  LineEnds lineEnds;
  const char* word;
} kLineEndWords[] = {{LineEnds::CrLf, "crlf"}, {LineEnds::Lf, "lf"}};

// The value of "key=" on a line of the note; nothing when the line is another's.
std::optional<std::string_view> Value(std::string_view line, std::string_view key) {
  // The size test guards the index after it, and the "=" must follow the key at once: "name="
  // gives an empty value, "names=x" gives nothing for "name".
  if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=') return std::nullopt;
  return line.substr(key.size() + 1);
}

}  // namespace

std::string RecoveryFileBytes(const Letter& letter, const RecoveryNote& note) {
  std::string bytes = LetterFileBytes(letter, 1, LastUsedLine(letter), note.format) + "\x1A" + kNoteStart;
  const auto line = [&](const std::string& key, const std::string& value) { bytes += key + "=" + value + "\r\n"; };
  line("name", note.name);
  line("file", note.letterPath);
  for (const auto& row : kEncodingWords)
    if (row.encoding == note.format.encoding) line("encoding", row.word);
  for (const auto& row : kLineEndWords)
    if (row.lineEnds == note.format.lineEnds) line("line-ends", row.word);
  line("byte-order-mark", note.format.byteOrderMark ? "yes" : "no");
  return bytes;
}

std::optional<RecoveryNote> ReadRecoveryNote(std::string_view bytes) {
  // The first Ctrl-Z is taken as the letter's end, so the note must start right after that one.
  const std::size_t stop = bytes.find('\x1A');
  if (stop == std::string_view::npos || !bytes.substr(stop + 1).starts_with(kNoteStart)) return std::nullopt;
  std::string_view rest = bytes.substr(stop + 1 + kNoteStart.size());
  RecoveryNote note;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    // When no CR LF is left, end is npos and substr takes all that remains, so an unfinished last
    // line is still read.
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    if (const auto v = Value(line, "name")) note.name = *v;
    if (const auto v = Value(line, "file")) note.letterPath = *v;
    // A missing or unknown word matches no row and leaves the note's default; other keys are
    // passed over in the same way.
    for (const auto& row : kEncodingWords)
      if (Value(line, "encoding") == std::string_view(row.word)) note.format.encoding = row.encoding;
    for (const auto& row : kLineEndWords)
      if (Value(line, "line-ends") == std::string_view(row.word)) note.format.lineEnds = row.lineEnds;
    if (const auto v = Value(line, "byte-order-mark")) note.format.byteOrderMark = *v == "yes";
  }
  // A name or path is one line of a letter's name: no control characters.
  for (const std::string* text : {&note.name, &note.letterPath})
    for (const char c : *text)
      if (static_cast<unsigned char>(c) < 32) return std::nullopt;
  return note;
}

KeptLetter ReadKeptLetter(const std::string& bytes, Charset charset) {
  // A note refused for a control character counts as no note: the caller's charset then applies
  // and the format comes from the load.
  const std::optional<RecoveryNote> note = ReadRecoveryNote(bytes);
  // The note's encoding decides: the letter's bytes are read as it says.
  if (note) charset = note->format.encoding == Encoding::Utf8 ? Charset::Utf8 : Charset::Cp437;
  TextInMemory file(bytes);
  LoadedLetter loaded = ReadLetterRecords(file, charset, [](int) {});
  KeptLetter kept{loaded.text, {}};
  if (note) kept.note = *note;
  else kept.note.format = loaded.format;
  return kept;
}

platform::RecoveryOutcome WriteRecoveryFile(platform::Files& files, const Letter& letter, const FileFacts& file,
                                            const std::string& letterDirectory) {
  if (LastUsedLine(letter) == 0) return {};
  // A letter without a file identity gets an empty path, which the note still writes as "file=".
  const RecoveryNote note{file.name, file.identity ? file.identity->path : "", file.format};
  return files.KeepRecoveryFile(letterDirectory, RecoveryFileBytes(letter, note));
}

}  // namespace quarlo
