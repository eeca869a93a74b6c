// make_window_file SOURCE OUTPUT LAYOUT: writes the window image file built
// from its source, and the header with the windows' places.

#include "data/generator_main.h"
#include "data/window_images/window_file_builder.h"

int main(int argc, char** argv) {
  return quarlo::data::RunGenerator(argc, argv, "make_window_file",
                                    {quarlo::window_file::BuildWindowFile, quarlo::window_file::BuildWindowLayout});
}
