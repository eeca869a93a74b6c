/*
 * Reads, checks and rewrites the settings file, with the table in SettingRows deciding which names
 * and values count. Text passes from Split through FindSetting and CheckSettingValue into
 * ParsedSettings, so later steps see only values in checked form. SettingInForce then weighs a
 * value from the environment against the file and the default, and PreferencesFrom turns the
 * outcome into typed fields. UpdateSettings uses the same splitting and lookup as the parser, so
 * both agree on which line sets what.
 */
#include "editor/files/settings_file.h"

#include <algorithm>
#include <charconv>

#include "editor/text/words.h"

namespace quarlo {
namespace {

// "off" stands first and so is the default of the rows that use this list; rows that default to
// "on" spell out their own.
const std::vector<std::string_view> kOnOff = {"off", "on"};

// Trimming the CR too lets a file with CR LF ends parse like one with LF ends.
std::string_view Trimmed(std::string_view text) { return TrimBlanks(text, " \t\r"); }

// A line split into its setting and the rest; a comment starts at "#" that
// begins the line or follows a blank, so a value may hold "#" (a printer
// command, a file name).
struct SplitLine {
  // Both are views into the line that was split and must not outlive its bytes.
  std::string_view name, value;
  bool assignment = false;
};

std::string_view WithoutComment(std::string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at)
    if (line[at] == '#' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')) return line.substr(0, at);
  return line;
}

SplitLine Split(std::string_view line) {
  // The comment goes before the "=" is looked for, so an "=" inside a comment makes no assignment.
  const std::string_view text = Trimmed(WithoutComment(line));
  // Only the first "=" divides the line, so a value may hold more of them: "printer = a=b" gives
  // the value "a=b".
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {Trimmed(text), {}, false};
  return {Trimmed(text.substr(0, equals)), Trimmed(text.substr(equals + 1)), true};
}

bool Printable(std::string_view text) {
  // Taking each byte as unsigned keeps those above 127 from comparing as negative, so text beyond
  // ASCII passes.
  return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c < 32 || c == 127; });
}

// "name = value"; a value that starts with "#" follows the "=" directly, as a
// "#" after a blank would start a comment.
std::string SettingLine(std::string_view name, const std::string& value) {
  return std::string(name) + (value.empty() || value[0] != '#' ? " = " : " =") + value;
}

// The value a setting has where nothing sets it.
std::string SettingDefault(const SettingRow& row) {
  return row.kind == SettingKind::Choice ? std::string(row.choices.front()) : std::string(row.defaultValue);
}

}  // namespace

const std::vector<SettingRow>& SettingRows() {
  // The order inside a choice list matters: moving another word to the front changes the default.
  // Names and choices must be lower case, as lookups lower only the text they are given. The table
  // is built once and kept, so the pointers FindSetting hands out stay good for the whole run.
  static const std::vector<SettingRow> rows = {
      {"keys", SettingKind::Choice, {"classic", "modern"}, 0, 0, "", "", "Keys (Enter, Backspace, Del, Home)"},
      {"insert", SettingKind::Choice, kOnOff, 0, 0, "", "", "Start in insert mode"},
      {"wrap", SettingKind::Choice, {"on", "off"}, 0, 0, "", "", "Start with word wrap"},
      {"wrap-width", SettingKind::Number, {}, 25, 79, "70", "", "Wrap width"},
      {"format-width", SettingKind::Number, {}, 25, 79, "70", "", "Format width"},
      {"colours", SettingKind::Number, {}, 1, 6, "1", "", "Colour set at start"},
      {"line-numbers", SettingKind::Choice, kOnOff, 0, 0, "", "", "Line numbers at start"},
      {"charset", SettingKind::Choice, {"auto", "cp437", "utf-8"}, 0, 0, "", "QUARLO_CHARSET", "Character set"},
      {"line-ends", SettingKind::Choice, {"auto", "crlf", "lf"}, 0, 0, "", "", "Line ends of new letters"},
      {"printer", SettingKind::Text, {}, 0, 0, "", "QUARLO_PRINTER", "Printer"},
      {"paper", SettingKind::Choice, {"a4", "letter"}, 0, 0, "", "QUARLO_PAPER", "Paper"},
      {"layout", SettingKind::Choice, {"letter", "window", "grid"}, 0, 0, "", "QUARLO_LAYOUT", "Page layout"},
      {"dictionary", SettingKind::Text, {}, 0, 0, "", "QUARLO_DICT", "Spelling dictionary"},
      {"mouse", SettingKind::Choice, {"on", "off"}, 0, 0, "", "QUARLO_MOUSE", "Mouse"},
      {"replace", SettingKind::Choice, {"all", "ask"}, 0, 0, "", "", "Replace"},
      {"replace-words", SettingKind::Choice, {"any", "whole"}, 0, 0, "", "", "Replace matches"},
      {"journal", SettingKind::Choice, {"on", "off"}, 0, 0, "", "QUARLO_JOURNAL", "Crash journal and lock"},
  };
  return rows;
}

const SettingRow* FindSetting(std::string_view name) {
  const std::string lower = Lowercase(name);
  for (const SettingRow& row : SettingRows())
    if (row.name == lower) return &row;
  return nullptr;
}

CheckedValue CheckSettingValue(const SettingRow& row, std::string_view text) {
  text = Trimmed(text);
  switch (row.kind) {
    case SettingKind::Choice: {
      std::string lower = Lowercase(text);
      // These words are mapped before the choices are compared. A row without "on" or "off" still
      // refuses them, and the message quotes the text as it was given.
      if (lower == "yes" || lower == "true" || lower == "1") lower = "on";
      if (lower == "no" || lower == "false" || lower == "0") lower = "off";
      for (std::string_view choice : row.choices)
        if (lower == choice) return {std::string(choice), ""};
      std::string list;
      for (std::string_view choice : row.choices) list += (list.empty() ? "" : " | ") + std::string(choice);
      return {std::nullopt, "\"" + std::string(text) + "\" is not " + list};
    }
    case SettingKind::Number: {
      int number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      // The end test refuses trailing text such as "70x", and a number too big for int sets the
      // error. The value returned is written anew from the number, so "070" is kept as "70".
      if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < row.low ||
          number > row.high)
        return {std::nullopt, "\"" + std::string(text) + "\" is not a number from " + std::to_string(row.low) +
                                  " to " + std::to_string(row.high)};
      return {std::to_string(number), ""};
    }
    case SettingKind::Text:
      if (!Printable(text)) return {std::nullopt, "a control character in the value"};
      // Only a space needs this test, as Printable has already refused a tab. A "#" at the very
      // start is let through, since SettingLine can write it without a blank before it.
      if (text.find(" #") != std::string_view::npos) return {std::nullopt, "\" #\" would start a comment"};
      return {std::string(text), ""};
  }
  return {std::nullopt, "no such value"};
}

ParsedSettings ParseSettings(std::string_view bytes) {
  ParsedSettings parsed;
  if (bytes.size() > kSettingsFileMaxBytes) {
    parsed.problems.push_back({0, "too large (over " + std::to_string(kSettingsFileMaxBytes / 1024) + " KB)"});
    return parsed;
  }
  int number = 0;
  for (std::string_view line : SplitLines(bytes)) {
    ++number;
    const SplitLine split = Split(line);
    // A line such as "= x" has no name but is an assignment, so it goes on and is reported as an
    // unknown setting.
    if (split.name.empty() && !split.assignment) continue;  // blank or a comment
    if (!split.assignment) {
      parsed.problems.push_back({number, "no \"=\" in \"" + std::string(split.name.substr(0, 30)) + "\""});
      continue;
    }
    const SettingRow* row = FindSetting(split.name);
    if (!row) {
      parsed.problems.push_back({number, "unknown setting \"" + std::string(split.name.substr(0, 30)) + "\""});
      continue;
    }
    CheckedValue checked = CheckSettingValue(*row, split.value);
    if (!checked.value) {
      parsed.problems.push_back({number, std::string(row->name) + ": " + checked.problem.substr(0, 40)});
      continue;
    }
    // A later usable line replaces an earlier one. A later line with a refused value never gets
    // here, so the earlier value stands.
    parsed.values[std::string(row->name)] = *checked.value;
  }
  return parsed;
}

ParsedSettings ReadSettingsFile(platform::UserFiles& userFiles) {
  const std::string path = userFiles.UserFilePath(kSettingsFileName);
  if (path.empty()) return {};
  // One byte over the limit tells a file that is too large from one that fits.
  const std::optional<std::string> bytes = userFiles.ReadHostFile(path, kSettingsFileMaxBytes + 1);
  if (!bytes) return {};
  ParsedSettings parsed = ParseSettings(*bytes);
  // Set even when nothing in the file was usable: TakeFirstStartLine asks only whether the user
  // has a file.
  parsed.fileFound = true;
  return parsed;
}

bool TakeFirstStartLine(platform::UserFiles& userFiles, const ParsedSettings& settings) {
  if (settings.fileFound) return false;
  const std::string path = userFiles.StateFilePath(kFirstStartCountName);
  if (path.empty()) return false;
  // A missing count reads as 0, and text that is no number leaves shown at 0, so counting starts
  // afresh in both cases.
  const std::string text = userFiles.ReadHostFile(path, 16).value_or("0");
  int shown = 0;
  std::from_chars(text.data(), text.data() + text.size(), shown);
  // Counts 0 to 4 show the line and store 1 to 5; a stored 5 ends the showings.
  if (shown >= kFirstStartShowings) return false;
  try {
    // The new count is stored before the line is reported as due, so no showing goes uncounted.
    userFiles.WriteHostFile(path, std::to_string(shown + 1) + "\n");
  } catch (const platform::HostError&) {
    return false;  // a count that cannot be kept would show the line at every start
  }
  return true;
}

std::string SettingsProblemText(const SettingsProblem& problem) {
  if (problem.line == 0) return kSettingsFileName + ": " + problem.message;
  return kSettingsFileName + " line " + std::to_string(problem.line) + ": " + problem.message;
}

// Works in two passes: the first finds each setting's last line, the second copies the lines and
// rewrites those. Given "wrap = on" followed by "wrap = off # x", setting wrap to "on" leaves the
// first line alone and turns the second into "wrap = on  # x". Values are written as given, so
// they should already have passed CheckSettingValue.
std::string UpdateSettings(std::string_view bytes, const std::map<std::string, std::string>& values) {
  const std::vector<std::string_view> lines = SplitLines(bytes);
  // The last line that sets a name is the one in force, so that one changes.
  std::map<std::string, std::size_t> lastLine;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    // The value is not checked here: a last line with a bad value is still the one to rewrite, and
    // being last it then wins when the file is parsed.
    const SplitLine split = Split(lines[at]);
    if (const SettingRow* row = split.assignment ? FindSetting(split.name) : nullptr)
      lastLine[std::string(row->name)] = at;
  }
  std::string out;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    std::string_view line = lines[at];
    const bool crlf = !line.empty() && line.back() == '\r';
    // The CR is taken off so that it cannot end up inside a kept comment, and goes back on with
    // the line end, so mixed line ends survive.
    if (crlf) line.remove_suffix(1);
    const SplitLine split = Split(line);
    const SettingRow* row = split.assignment ? FindSetting(split.name) : nullptr;
    const auto value = row ? values.find(std::string(row->name)) : values.end();
    if (row && value != values.end() && lastLine[std::string(row->name)] == at) {
      // WithoutComment returns the front part of the line, so what lies beyond its length is the
      // comment with its "#".
      const std::string_view comment = line.substr(WithoutComment(line).size());
      out += SettingLine(row->name, value->second);
      if (!comment.empty()) out += "  " + std::string(comment);
    } else {
      out += line;
    }
    out += crlf ? "\r\n" : "\n";
  }
  for (const auto& [name, value] : values)
    if (!lastLine.count(name) && FindSetting(name)) out += SettingLine(name, value) + "\n";
  return out;
}

std::string SettingInForce(const SettingRow& row, const ParsedSettings& file,
                           const std::optional<std::string>& environmentValue) {
  // An empty variable counts as unset, and one with an unusable value falls through to the file
  // without a report.
  if (environmentValue && !environmentValue->empty())
    if (CheckedValue checked = CheckSettingValue(row, *environmentValue); checked.value) return *checked.value;
  if (const auto found = file.values.find(std::string(row.name)); found != file.values.end()) return found->second;
  return SettingDefault(row);
}

std::vector<std::pair<std::string, std::string>> EnvironmentFromFile(
    const ParsedSettings& file, const std::map<std::string, std::string>& environment) {
  std::vector<std::pair<std::string, std::string>> exported;
  for (const SettingRow& row : SettingRows()) {
    if (row.environment.empty()) continue;
    const auto value = file.values.find(std::string(row.name));
    // Defaults are not exported; only a value the file itself gives is passed on.
    if (value == file.values.end()) continue;
    const auto set = environment.find(std::string(row.environment));
    if (set != environment.end() && !set->second.empty()) continue;
    exported.emplace_back(row.environment, value->second);
  }
  return exported;
}

// Expects checked values: std::stoi throws on text that is no number. A name asked for here must
// have a row in SettingRows, because the default is taken from FindSetting's result without a null
// test.
Preferences PreferencesFrom(const std::map<std::string, std::string>& inForce) {
  const auto value = [&](const char* name) {
    const auto found = inForce.find(name);
    if (found != inForce.end()) return found->second;
    return SettingDefault(*FindSetting(name));
  };
  const auto number = [&](const char* name) { return std::stoi(value(name)); };
  Preferences p;
  p.modernKeys = value("keys") == "modern";
  p.insert = value("insert") == "on";
  p.wrap = value("wrap") == "on";
  p.wrapWidth = number("wrap-width");
  p.formatWidth = number("format-width");
  p.colourSet = number("colours");
  p.lineNumbers = value("line-numbers") == "on";
  // For "auto" the field stays empty, which is distinct from false, the choice of CR LF.
  if (value("line-ends") != "auto") p.lfLineEnds = value("line-ends") == "lf";
  p.askEachReplace = value("replace") == "ask";
  p.wholeWords = value("replace-words") == "whole";
  // Goes through the whole table, so settings without a field of their own, such as the printer,
  // are carried too.
  for (const SettingRow& row : SettingRows()) p.values[std::string(row.name)] = value(std::string(row.name).c_str());
  return p;
}

}  // namespace quarlo
