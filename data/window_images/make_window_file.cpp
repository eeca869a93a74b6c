// make_window_file SOURCE OUTPUT: writes the window image file built from
// its source.

#include <fstream>
#include <iostream>
#include <iterator>

#include "data/window_images/window_file_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_window_file SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_window_file: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  try {
    const std::string image = quarlo::window_file::BuildWindowFile(source);
    std::ofstream out(argv[2], std::ios::binary);
    out << image;
    if (!out.flush()) {
      std::cerr << "make_window_file: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "make_window_file: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
