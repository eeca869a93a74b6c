/*
 * Keeps both ends of a long name, the head taking the odd character: at width 10, "abcdefghijklmn"
 * becomes "abcd...lmn".
 */
#include "editor/text/shorten.h"

namespace quarlo {

std::string ShortenMiddle(const std::string& name, std::size_t width) {
  if (name.size() <= width) return name;
  if (width <= 3) return name.substr(0, width);
  const std::size_t kept = width - 3;
  const std::size_t head = (kept + 1) / 2, tail = kept / 2;
  return name.substr(0, head) + "..." + name.substr(name.size() - tail);
}

}  // namespace quarlo
