/*
 * Turns the address reader's lines into one result per call: first the opening line, which is
 * checked and not handed out, then the field names, the records and the end line. Next takes a
 * bounded line, has Items split it and take its escapes, and lets the letter in front decide what
 * it is. The place in the stream is kept between calls, and the first End or Bad is stored so that
 * later calls read nothing more.
 */
#include "editor/files/address_list.h"

#include <charconv>

#include "platform/cp437.h"

namespace quarlo {
namespace {

constexpr std::string_view kMagic = "#QUARLO-ADDRESSES 1";

// The tab-separated items after the kind letter, escapes taken; nothing
// when an escape is broken.
std::optional<std::vector<std::string>> Items(std::string_view line) {
  std::vector<std::string> items;
  if (line.size() < 2) return items;
  if (line[1] != '\t') return std::nullopt;
  std::string item;
  // Runs one step past the last character to close the final item too: "R\ta\t" gives "a" and an
  // empty item.
  for (std::size_t i = 2; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == '\t') {
      items.push_back(platform::cp437::Utf8ToCp437(item).text);
      item.clear();
      continue;
    }
    if (line[i] != '\\') {
      item += line[i];
      continue;
    }
    if (++i == line.size()) return std::nullopt;
    switch (line[i]) {
      case '\\': item += '\\'; break;
      case 't': item += '\t'; break;
      case 'n': item += '\n'; break;
      case 'r': item += '\r'; break;
      default: return std::nullopt;
    }
  }
  return items;
}

std::optional<long> Number(const std::string& text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x" and an empty text are refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

AddressRead AddressStream::Bad(std::string problem) {
  over_ = AddressRead{AddressRead::Kind::Bad, {}, std::move(problem)};
  return *over_;
}

AddressRead AddressStream::Next() {
  if (over_) return *over_;
  const std::optional<std::string> line = reader_.Next(kAddressLineLimit);
  if (!line) return Bad("the address reader stopped before the end of the list");
  if (reader_.continued()) return Bad("an address longer than 1 MB");
  if (!started_) {
    if (*line != kMagic) return Bad("the address reader gave no address list");
    started_ = true;
    // Goes one call deep at most, as started_ is now set.
    return Next();
  }
  const char kind = line->empty() ? '\0' : (*line)[0];
  std::optional<std::vector<std::string>> items = Items(*line);
  if (!items) return Bad("the address reader's record " + std::to_string(records_ + 1) + " is garbled");
  if (kind == 'E') {
    if (items->size() != 2) return Bad("the address reader failed");
    const std::optional<long> where = Number((*items)[0]);
    std::string problem = (*items)[1];
    // A position that is zero, negative or no number leaves the problem without its line prefix.
    if (where && *where > 0) problem = "line " + std::to_string(*where) + ": " + problem;
    return Bad(problem);
  }
  if (fields_ == 0) {
    if (kind != 'F' || items->empty()) return Bad("the address list names no fields");
    fields_ = items->size();
    return {AddressRead::Kind::Fields, std::move(*items), ""};
  }
  if (kind == 'R') {
    if (items->size() != fields_)
      return Bad("the address reader's record " + std::to_string(records_ + 1) + " has the wrong number of fields");
    ++records_;
    return {AddressRead::Kind::Record, std::move(*items), ""};
  }
  // After three records only a count of 3 ends the list, so records lost on the way make it Bad.
  if (kind == '.' && items->size() == 1 && Number((*items)[0]) == records_) {
    over_ = AddressRead{AddressRead::Kind::End, {}, ""};
    return *over_;
  }
  return Bad("the address reader's record " + std::to_string(records_ + 1) + " is garbled");
}

}  // namespace quarlo
