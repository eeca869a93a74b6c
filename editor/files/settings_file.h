#pragma once
// The settings file, quarlo.conf: `name = value` lines with `#` comments.
// Reading never fails: a line that cannot be used is reported and ignored.
// Writing changes only the lines of the settings it sets, so comments, blank
// lines and lines QUARLO does not know stay as the user wrote them.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace quarlo {

inline const std::string kSettingsFileName = "quarlo.conf";
constexpr std::size_t kSettingsFileMaxBytes = 64 * 1024;

enum class SettingKind { Choice, Number, Text };

// One row per setting. `environment` names the variable that wins over the
// file for the run (empty: the file alone sets it).
struct SettingRow {
  std::string_view name;
  SettingKind kind;
  std::vector<std::string_view> choices;  // Choice: the first is the default
  int low = 0, high = 0;                  // Number: the range
  std::string_view defaultValue;          // Number and Text
  std::string_view environment;
  std::string_view caption;               // the preferences panel's text
};

const std::vector<SettingRow>& SettingRows();
const SettingRow* FindSetting(std::string_view name);

// The value in the form the file holds it, or why it is not a value of the
// row ("on" and "off" for a yes/no choice also as yes/no, true/false, 1/0).
struct CheckedValue {
  std::optional<std::string> value;
  std::string problem;
};
CheckedValue CheckSettingValue(const SettingRow& row, std::string_view text);

struct SettingsProblem {
  int line;             // 1-based
  std::string message;  // `unknown setting "wrapp"`
};

struct ParsedSettings {
  std::map<std::string, std::string> values;  // name -> checked value
  std::vector<SettingsProblem> problems;      // in line order
  bool fileFound = false;                     // ReadSettingsFile found the file
};

ParsedSettings ParseSettings(std::string_view bytes);

// The user's settings file as it is on disk (missing: no values, no problems).
ParsedSettings ReadSettingsFile(platform::UserFiles& userFiles);

// The first-start line: due while there is no settings file, five times at
// most; each showing is counted in the state directory's file.
inline const std::string kFirstStartText = "New here? F1 P sets keys, charset and printer to your liking.";
inline const std::string kFirstStartCountName = "first-start";
constexpr int kFirstStartShowings = 5;
// True when the line is due now; counts this showing.
bool TakeFirstStartLine(platform::UserFiles& userFiles, const ParsedSettings& settings);

// `quarlo.conf line 4: unknown setting "wrapp"`, the row-25 report.
std::string SettingsProblemText(const SettingsProblem& problem);

// The file's bytes with `name = value` for each of `values`: a setting's
// last line is rewritten in place (its comment kept), earlier duplicates are
// left alone, a setting the file lacks is added at the end.
std::string UpdateSettings(std::string_view bytes, const std::map<std::string, std::string>& values);

// The value in force for the run: the environment's, when it holds a usable
// value, else the file's, else the row's default.
std::string SettingInForce(const SettingRow& row, const ParsedSettings& file,
                           const std::optional<std::string>& environmentValue);

// The environment settings the file gives where the environment has none:
// {variable, value} for each, so the whole program sees them as if set.
std::vector<std::pair<std::string, std::string>> EnvironmentFromFile(
    const ParsedSettings& file, const std::map<std::string, std::string>& environment);

// What the editor itself takes from the settings (the rest is the host's).
struct Preferences {
  bool modernKeys = false;
  bool insert = false;
  bool wrap = true;
  int wrapWidth = 70;
  int formatWidth = 70;
  int colourSet = 1;
  bool lineNumbers = false;
  std::optional<bool> lfLineEnds;  // new letters; nothing (auto): as the character set writes them
  bool askEachReplace = false;
  bool wholeWords = false;
  // Every setting's value as the file gave it, or its default: what the
  // preferences panel shows and saves.
  std::map<std::string, std::string> values;
};
// From the settings in force (name -> value).
Preferences PreferencesFrom(const std::map<std::string, std::string>& inForce);

}  // namespace quarlo
