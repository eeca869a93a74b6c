// make_help_doc SOURCE OUTPUT: writes the help file built from its source.

#include "data/generator_main.h"
#include "data/help_text/help_doc_builder.h"

int main(int argc, char** argv) {
  return quarlo::data::RunGenerator(argc, argv, "make_help_doc", {quarlo::help_doc::BuildHelpDoc});
}
