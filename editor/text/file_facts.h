#pragma once
// What the editor knows of the file a letter belongs to: its name, how it
// was on disk, how its bytes stand for characters, and the text last loaded
// or saved. The undo history keeps these with the steps that change them.

#include <optional>
#include <string>

#include "editor/text/letter.h"
#include "platform/files.h"

namespace quarlo {

// How a letter file's bytes stand for the letter's characters.
enum class Encoding { Cp437, Utf8 };
enum class LineEnds { CrLf, Lf };
struct FileFormat {
  Encoding encoding = Encoding::Cp437;
  LineEnds lineEnds = LineEnds::CrLf;
  bool byteOrderMark = false;  // a UTF-8 file that started with one keeps it
  bool operator==(const FileFormat&) const = default;
};

// What a save writes, as row 25 names it: "CP437 CR LF", "UTF-8 LF",
// "UTF-8 BOM CR LF".
inline std::string FormatLabel(const FileFormat& format) {
  std::string label = format.encoding == Encoding::Utf8 ? "UTF-8 " : "CP437 ";
  if (format.encoding == Encoding::Utf8 && format.byteOrderMark) label += "BOM ";
  return label + (format.lineEnds == LineEnds::Lf ? "LF" : "CR LF");
}

struct FileFacts {
  // The letter's name as typed, the default of a save.
  std::string name;
  // The file last loaded or saved whole, as it was then on disk.
  std::optional<platform::FileIdentity> identity;
  // How a save writes the letter: as its file was loaded, or as the setting
  // writes a new letter.
  FileFormat format;
  // The host path of the loaded file whose characters did not all come
  // through into code page 437 (empty: none): a save over it asks first.
  std::string lossyPath;
  // The host path of the loaded file that held more text than the letter
  // took (empty: none): a save over it asks first.
  std::string cutPath;
  // The host path of the loaded file with records longer than a line, which
  // a save writes as several (empty: none): a save over it asks first.
  std::string splitPath;
  // The host path of the loaded file that held bytes after a Ctrl-Z, which
  // the load took as its end (empty: none): a save over it asks first.
  std::string endMarkPath;
  // The recovery file the letter was taken from (empty: none): a save of the
  // letter removes it, its work being safe in the letter's file.
  std::string recoveryPath;
  // The text last loaded or saved whole (blank for a new letter): the
  // letter is changed while it differs from this.
  Letter savedText;
  bool operator==(const FileFacts&) const = default;
};

}  // namespace quarlo
