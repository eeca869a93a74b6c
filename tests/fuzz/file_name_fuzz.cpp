// File names from the disk: any bytes as a name are shown in code page 437,
// and the shown name finds the very same file again.
#include <unistd.h>

#include <filesystem>

#include "platform/dos_files.h"
#include "platform/file_names.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace names = platform::file_names;
  namespace files = platform::dos_files;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // A name typed in the editor survives the trip to the disk and back.
  if (names::FromDisk(names::ToDisk(bytes)) != bytes) std::abort();
  const std::string screen = names::ToScreenText(bytes);
  for (unsigned char c : screen)
    if (c < 0x20 || c == 0x7F) std::abort();

  // As a real name, alone in its directory: listed, then found by what is shown.
  if (size == 0 || size > 200 || bytes == "." || bytes == ".." || bytes[0] == '.' ||
      bytes.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    return 0;
  const std::string shown = names::FromDisk(bytes);
  if (shown.size() >= 2 && shown[1] == ':') return 0;  // would read as a drive
  const auto dir = quarlo::fuzz::WorkDirectory() / "names";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directory(dir);
  quarlo::fuzz::WriteFile("names/" + bytes, data, 0);
  const auto listed = files::ListFiles("names/*.*");
  if (listed.size() != 1 || listed[0] != shown) std::abort();
  if (files::ResolvePath("names/" + shown) != "names/" + bytes) std::abort();
  return 0;
}
