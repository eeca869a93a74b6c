#pragma once
// File names between the editor and the disk. The editor types and shows
// names in code page 437; on disk they are UTF-8. A name on disk that is not
// UTF-8, or holds a character the code page lacks, is shown byte for byte, so
// looking the shown name up in its directory (dos_files) finds the very
// bytes again.

#include <string>

namespace platform::file_names {

// The UTF-8 name for a name typed in the editor: ASCII stays, every byte from
// 80h on becomes its code page 437 character.
std::string ToDisk(const std::string& cp437Name);

// The code page 437 name the editor shows for a name read from disk: each
// UTF-8 character the code page has becomes its byte; any other byte (not
// UTF-8, or part of a character the code page lacks) is kept as it is.
std::string FromDisk(const std::string& diskName);

// Text from outside (a program's message) for the screen: like FromDisk, but
// what the code page lacks becomes "?" and control characters blanks.
std::string ToScreenText(const std::string& utf8);

// Upper case as DOS compares names: a-z and the accented letters whose
// capitals code page 437 has.
unsigned char UpperCase(unsigned char c);
bool SameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace platform::file_names
