/*
 * Turns one source text into several output files by handing the same string to each builder in
 * turn, with builders and output paths paired by position. The exit status is 2 for a wrong
 * argument count, 1 for a read, build or write failure and 0 otherwise.
 */
#pragma once
// The frame shared by the data generators: `NAME SOURCE OUTPUT...` reads the
// readable source, builds each shipped file from it and writes them.

#include <exception>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>

namespace quarlo::data {

using Builder = std::string (*)(const std::string& source);

inline int RunGenerator(int argc, char** argv, const char* name, std::initializer_list<Builder> builders) {
  if (argc != 2 + static_cast<int>(builders.size())) {
    std::cerr << "usage: " << name << " SOURCE";
    for (std::size_t k = 0; k < builders.size(); ++k) std::cerr << " OUTPUT";
    std::cerr << "\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << name << ": cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  int output = 2;
  for (const Builder build : builders) {
    const char* path = argv[output++];
    try {
      // Built before the output is opened, so a builder that throws leaves an existing file as it
      // was; files from earlier builders stay written.
      const std::string bytes = build(source);
      std::ofstream out(path, std::ios::binary);
      out << bytes;
      if (!out.flush()) {
        std::cerr << name << ": cannot write " << path << "\n";
        return 1;
      }
    } catch (const std::exception& e) {
      std::cerr << name << ": " << argv[1] << ": " << e.what() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace quarlo::data
