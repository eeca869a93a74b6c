// make_window_file SOURCE OUTPUT: writes the window image file built from
// its source.

#include "data/generator_main.h"
#include "data/window_images/window_file_builder.h"

int main(int argc, char** argv) {
  return quarlo::data::RunGenerator(argc, argv, "make_window_file",
                                    quarlo::window_file::BuildWindowFile);
}
