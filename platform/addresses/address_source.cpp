/*
 * Turns the text that names an address list into a Source: a plain file, a sqlite: path or a
 * PostgreSQL URL with its query or table name taken out. ParseSource chooses the kind by prefix
 * and leaves both database forms to SplitParameters; a fault comes back as a message string in the
 * variant, so callers have to check which one they hold. WithoutPassword and QuotedTableName work
 * on plain text, apart from that path.
 */
#include "platform/addresses/address_source.h"

#include <cctype>

namespace platform::addresses {
namespace {

// With position 0, rfind can match at the very start alone and does not search the rest of the
// text.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Takes query= (to the end) and table= (to the next "&") out of the
// parameters after "?"; the others stay in `location`.
std::variant<Source, std::string> SplitParameters(Source source, const std::string& text) {
  const std::size_t question = text.find('?');
  source.location = text.substr(0, question);
  std::string rest = question == std::string::npos ? "" : text.substr(question + 1);
  std::string kept;
  while (!rest.empty()) {
    // This test comes before the split at "&", so a query may contain "&" itself but has to be the
    // last parameter. "?sslmode=require&query=SELECT a&b" gives the query "SELECT a&b" and keeps
    // "?sslmode=require".
    if (StartsWith(rest, "query=")) {
      source.query = HexEscapesTaken(rest.substr(6), '%');
      break;
    }
    const std::size_t amp = rest.find('&');
    const std::string parameter = rest.substr(0, amp);
    if (StartsWith(parameter, "table=")) {
      source.table = HexEscapesTaken(parameter.substr(6), '%');
    } else if (!parameter.empty()) {
      kept += (kept.empty() ? "?" : "&") + parameter;
    }
    rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
  }
  // Checked after decoding, since %00 turns into a NUL here and a C string would end at it.
  if (source.query.find('\0') != std::string::npos || source.table.find('\0') != std::string::npos)
    return std::string("a NUL byte in the query or the table name");
  if (!source.query.empty() && !source.table.empty()) return std::string("give ?query= or ?table=, not both");
  if (source.query.empty() && source.table.empty())
    return std::string("a database needs ?query=SELECT ... or ?table=NAME");
  // Without this check the leftover parameters would be appended to the file path below.
  if (source.kind == Source::Kind::kSqlite && !kept.empty())
    return std::string("sqlite: takes only ?query= or ?table=");
  source.location += kept;
  return source;
}

}  // namespace

std::string HexEscapesTaken(std::string_view text, char mark) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A mark without two hexadecimal digits after it is copied as it stands: "%41" gives "A", but
    // "100%" and "%4" stay. Decoded characters are not looked at again, so "%2541" gives "%41".
    if (text[i] == mark && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::variant<Source, std::string> ParseSource(const std::string& text, const std::string& home) {
  if (text.empty()) return std::string("no address list named");
  if (StartsWith(text, "sqlite:")) {
    Source source;
    source.kind = Source::Kind::kSqlite;
    std::variant<Source, std::string> split = SplitParameters(source, text.substr(7));
    if (auto* s = std::get_if<Source>(&split); s && s->location.empty()) return std::string("sqlite: needs a path");
    // Cutting just the "~" keeps the slash: "~/list.db" with home "/home/u" becomes
    // "/home/u/list.db". With no home known the path stays as written.
    if (auto* s = std::get_if<Source>(&split); s && StartsWith(s->location, "~/") && !home.empty())
      s->location = home + s->location.substr(1);
    return split;
  }
  if (StartsWith(text, "postgresql://") || StartsWith(text, "postgres://")) {
    Source source;
    source.kind = Source::Kind::kPostgresql;
    // The whole URL is passed on, scheme included, whereas sqlite: is cut off its path above.
    return SplitParameters(source, text);
  }
  // A plain path is not split at "?", so that character may be part of a file name.
  Source source;
  source.location = StartsWith(text, "~/") && !home.empty() ? home + text.substr(1) : text;
  return source;
}

std::string WithoutPassword(const std::string& text) {
  if (!StartsWith(text, "postgresql://") && !StartsWith(text, "postgres://")) return text;
  std::string out = text;
  // user:password@ in the authority.
  const std::size_t start = out.find("://") + 3;
  const std::size_t authorityEnd = out.find_first_of("/?", start);
  const std::size_t at = out.rfind('@', authorityEnd == std::string::npos ? out.size() : authorityEnd);
  if (at != std::string::npos && at >= start) {
    const std::size_t colon = out.find(':', start);
    if (colon != std::string::npos && colon < at) out.erase(colon, at - colon);
  }
  // password=... among the parameters (not inside a query text).
  const std::size_t question = out.find('?');
  if (question == std::string::npos) return out;
  std::string head = out.substr(0, question), rest = out.substr(question + 1), kept;
  while (!rest.empty()) {
    if (StartsWith(rest, "query=")) {
      kept += (kept.empty() ? "" : "&") + rest;
      break;
    }
    const std::size_t amp = rest.find('&');
    const std::string parameter = rest.substr(0, amp);
    if (!StartsWith(parameter, "password=")) kept += (kept.empty() ? "" : "&") + parameter;
    rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
  }
  // The "?" goes too when the password was the sole parameter.
  return kept.empty() ? head : head + "?" + kept;
}

std::string QuotedTableName(const std::string& name) {
  const auto quote = [](const std::string& part) {
    std::string out = "\"";
    for (char c : part) {
      // A quote inside a name is doubled, as SQL requires, so that it does not end the identifier:
      // a"b becomes "a""b".
      if (c == '"') out += '"';
      out += c;
    }
    return out + "\"";
  };
  // The first dot separates schema and table: public.people becomes "public"."people", and a.b.c
  // becomes "a"."b.c". A table name containing a dot therefore cannot be given without its schema.
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return quote(name);
  return quote(name.substr(0, dot)) + "." + quote(name.substr(dot + 1));
}

}  // namespace platform::addresses
