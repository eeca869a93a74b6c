/*
 * Reads fixed-width settings into six colour sets and puts one of them in use.
 */
#include "editor/screen/palette.h"

#include "editor/text/numbers.h"

namespace quarlo {

Palette ParsePalette(const std::string& settings) {
  auto value = [&](int n, int j) {
    // Set 2, third number: 16 + 8 = 24, where the initial settings hold 112. A position past the
    // end gives 0.
    const std::size_t at = static_cast<std::size_t>(16 * (n - 1) + 4 * (j - 1));
    return at < settings.size() ? static_cast<int>(LeadingNumber(settings.substr(at, 3))) : 0;
  };
  Palette palette;
  for (int n = 1; n <= 6; ++n)
    palette.sets[static_cast<std::size_t>(n - 1)] = {value(n, 1), value(n, 2), value(n, 3), value(n, 4)};
  return palette;
}

Palette WithColourSet(Palette palette, int n) {
  if (n >= 1 && n <= 6) palette.current = palette.sets[static_cast<std::size_t>(n - 1)];
  return palette;
}

}  // namespace quarlo
