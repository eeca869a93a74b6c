#pragma once
#include <string>

namespace quarlo {
// A name too long for its place, shortened in the middle with "..." to at
// most width characters; a name that fits stays as it is.
std::string ShortenMiddle(const std::string& name, std::size_t width);
}  // namespace quarlo
