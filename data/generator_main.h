#pragma once
// The frame shared by the data generators: `NAME SOURCE OUTPUT` reads the
// readable source, builds the shipped file from it and writes it.

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace quarlo::data {

inline int RunGenerator(int argc, char** argv, const char* name,
                        std::string (*build)(const std::string& source)) {
  if (argc != 3) {
    std::cerr << "usage: " << name << " SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << name << ": cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  try {
    const std::string bytes = build(source);
    std::ofstream out(argv[2], std::ios::binary);
    out << bytes;
    if (!out.flush()) {
      std::cerr << name << ": cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << name << ": " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace quarlo::data
