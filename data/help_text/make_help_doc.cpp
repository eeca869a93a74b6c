// make_help_doc SOURCE OUTPUT: writes the help file built from its source.

#include <fstream>
#include <iostream>
#include <iterator>

#include "data/help_text/help_doc_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_help_doc SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_help_doc: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  try {
    const std::string doc = quarlo::help_doc::BuildHelpDoc(source);
    std::ofstream out(argv[2], std::ios::binary);
    out << doc;
    if (!out.flush()) {
      std::cerr << "make_help_doc: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "make_help_doc: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
