/*
 * Splits separated text into records and hands them to the sink, header first. ReadSeparatedValues
 * drops the byte order mark, refuses NUL bytes, lets DetectSeparator choose the separator and then
 * pulls records from a Scanner until the text ends. The Scanner keeps one position and one line
 * number, which its methods move forward together. Rows go out as they are read, so an error can
 * follow rows the sink already has.
 */
#include "platform/addresses/csv_reader.h"

#include <array>
#include <string>
#include <vector>

namespace platform::addresses {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutBom(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::string Count(std::size_t n, const char* what) { return std::to_string(n) + " " + what; }

// One record after another from the text; line numbers as the text has them.
class Scanner {
 public:
  Scanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  long line() const { return line_; }

  // The next record's values; an error stops the reading. Blank lines give
  // an empty record.
  std::optional<ListError> Next(std::vector<std::string>& values, long& startLine) {
    values.clear();
    startLine = line_;
    std::string field;
    for (;;) {
      field.clear();
      if (std::optional<ListError> error = Field(field)) return error;
      // Tested before the value is added, so 256 fields pass and the 257th is the error.
      if (values.size() >= kMaxFields)
        return ListError{startLine, "more than " + Count(kMaxFields, "fields in a record")};
      values.push_back(field);
      // The end is tested after a field, not before it, so a separator at the very end still opens
      // one more: "a," gives "a" and an empty value.
      if (AtEnd()) return std::nullopt;
      const char c = text_[at_];
      if (c == separator_) {
        ++at_;
        continue;
      }
      // Field stops only at a separator, a line end or the end of the text; the other two are
      // ruled out by now.
      TakeLineEnd();
      return std::nullopt;
    }
  }

 private:
  bool AtLineEnd() const { return !AtEnd() && (text_[at_] == '\n' || text_[at_] == '\r'); }
  // CR LF, a lone LF or a lone CR.
  void TakeLineEnd() {
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
    ++line_;
  }

  // The limit is checked before the piece is copied, so a field never grows past kMaxFieldBytes.
  std::optional<ListError> Append(std::string& field, std::string_view piece) {
    if (field.size() + piece.size() > kMaxFieldBytes)
      return ListError{line_, "a field longer than " + Count(kMaxFieldBytes, "bytes")};
    field.append(piece);
    return std::nullopt;
  }

  std::optional<ListError> Field(std::string& field) {
    if (AtEnd() || text_[at_] != '"') {
      // Unquoted: up to the separator or the line's end; a quote in it is
      // taken as it is.
      std::size_t end = at_;
      while (end < text_.size() && text_[end] != separator_ && text_[end] != '\n' && text_[end] != '\r') ++end;
      std::optional<ListError> error = Append(field, text_.substr(at_, end - at_));
      at_ = end;
      return error;
    }
    // line_ moves on with the breaks inside the quotes; an unclosed field is reported where it was
    // opened.
    const long opened = line_;
    ++at_;
    for (;;) {
      if (AtEnd()) return ListError{opened, "a quoted field is not closed"};
      const std::size_t quote = text_.find('"', at_);
      const std::size_t end = quote == std::string_view::npos ? text_.size() : quote;
      // Line breaks inside quotes are kept, and counted.
      for (std::size_t i = at_; i < end; ++i) {
        // CR LF counts once, at its LF; a CR counts by itself only when no LF follows.
        if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= end || text_[i + 1] != '\n'))) ++line_;
      }
      if (std::optional<ListError> error = Append(field, text_.substr(at_, end - at_))) return error;
      if (quote == std::string_view::npos) return ListError{opened, "a quoted field is not closed"};
      at_ = quote + 1;
      // Two quotes in a row stand for one, and the field goes on: "a""b" in quotes is read as the
      // pieces a, one quote, and b.
      if (!AtEnd() && text_[at_] == '"') {
        if (std::optional<ListError> error = Append(field, "\"")) return error;
        ++at_;
        continue;
      }
      // Blanks after the closing quote are passed over; anything else is an error.
      while (!AtEnd() && text_[at_] == ' ') ++at_;
      if (AtEnd() || text_[at_] == separator_ || AtLineEnd()) return std::nullopt;
      return ListError{line_, "text after the closing quote of a field"};
    }
  }

  std::string_view text_;
  char separator_;
  std::size_t at_ = 0;
  long line_ = 1;
};

bool AllEmpty(const std::vector<std::string>& values, std::size_t from) {
  for (std::size_t i = from; i < values.size(); ++i)
    if (!values[i].empty()) return false;
  return true;
}

}  // namespace

char DetectSeparator(std::string_view text) {
  text = WithoutBom(text);
  // Counted in the first record, outside quotes.
  std::array<std::size_t, 3> counts{};
  constexpr std::array<char, 3> kSeparators = {'\t', ';', ','};
  bool quoted = false;
  for (char c : text) {
    // A doubled quote flips this twice and so changes nothing. Line breaks inside quotes are
    // skipped before the test for the record's end. A header a;b,c;d counts two semicolons and one
    // comma, so the semicolon is chosen.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    for (std::size_t i = 0; i < kSeparators.size(); ++i)
      if (c == kSeparators[i]) ++counts[i];
  }
  // The most used; on a tie tab before semicolon before comma.
  std::size_t best = 0;
  for (std::size_t i = 1; i < kSeparators.size(); ++i)
    if (counts[i] > counts[best]) best = i;
  return counts[best] == 0 ? ',' : kSeparators[best];
}

std::optional<ListError> ReadSeparatedValues(std::string_view text, const RowSink& sink) {
  text = WithoutBom(text);
  // Looked for before the sink is called, so such a text gives no field names either.
  if (text.find('\0') != std::string_view::npos) {
    long line = 1;
    for (char c : text.substr(0, text.find('\0'))) line += c == '\n';
    return ListError{line, "a NUL byte: this is no text file"};
  }
  Scanner scanner(text, DetectSeparator(text));
  std::vector<std::string> values;
  long start = 0;
  std::size_t fields = 0;
  long records = 0;
  while (!scanner.AtEnd()) {
    if (std::optional<ListError> error = scanner.Next(values, start)) return error;
    // A line with only an empty pair of quotes looks the same here and is passed over too.
    if (values.size() == 1 && values[0].empty()) continue;  // a blank line
    // fields stays 0 until the header is read, and the header has at least one value. An unnamed
    // third column becomes "Column 3".
    if (fields == 0) {
      for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].empty()) values[i] = "Column " + std::to_string(i + 1);
      fields = values.size();
      sink(values);
      continue;
    }
    // With three header fields, "a,b,c,," is cut to three values, "a" is filled up to three, and
    // "a,b,c,d" is an error.
    if (values.size() > fields) {
      if (!AllEmpty(values, fields))
        return ListError{start, Count(values.size(), "fields") + ", the header has " + std::to_string(fields)};
      values.resize(fields);
    }
    values.resize(fields);
    if (++records > kMaxRecords) return ListError{start, "more than " + Count(kMaxRecords, "addresses")};
    sink(values);
  }
  // Reached with no fields when the text is empty or holds blank lines only.
  if (fields == 0) return ListError{1, "no header row: the list is empty"};
  return std::nullopt;
}

}  // namespace platform::addresses
