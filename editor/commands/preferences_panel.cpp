/*
 * Draws the settings as rows of a box over the text and lets the user change them one by one. The
 * panel keeps two maps by setting name: values, which the rows show, and changed, which holds just
 * what was altered since it opened. Each turn of the loop draws the box and waits for a key; a
 * change goes through NewValue, then into both maps, then to Apply, which puts it to work before
 * anything is saved. S hands changed to Save, while Esc closes without writing, and the changes
 * already applied stay in the running editor.
 */
#include "editor/commands/preferences_panel.h"

#include <algorithm>
#include <map>

#include "editor/dialogs/line_input.h"
#include "editor/screen/palette.h"
#include "platform/scan_codes.h"

namespace quarlo {
namespace {

namespace scan = platform::scan;
namespace named_keys = platform::named_keys;

// The panel's box: rows 2..21 at columns 5..76, one row per setting.
constexpr int kTop = 2, kLeft = 5, kWidth = 72, kCaptionWidth = 36;
// Row 4: the top border is on row 2 and an empty row on 3.
constexpr int kFirstRow = kTop + 2;

// Where a setting's change takes effect.
enum class Takes { Now, NextStart };

// The values the panel starts with: the host's for the environment's
// settings (the file's were made the environment's at start), the
// preferences' for the editor's own.
std::map<std::string, std::string> ValuesInForce(platform::Programs& programs, const Preferences& preferences) {
  std::map<std::string, std::string> values = preferences.values;
  for (const SettingRow& row : SettingRows()) {
    // A setting without an environment name keeps its value from preferences.values. It has to be
    // present there, because the panel reads with values.at, which throws on a missing name.
    if (row.environment.empty()) continue;
    const std::optional<std::string> set = programs.Setting(std::string(row.environment));
    ParsedSettings none;
    values[std::string(row.name)] = SettingInForce(row, none, set);
  }
  return values;
}

// The wording for an empty value is for display only; the map keeps the empty string.
std::string Shown(const SettingRow& row, const std::string& value) {
  if (value.empty()) return row.name == "printer" ? "(the default destination)" : "(not set)";
  return value;
}

void Draw(Screen& screen, const std::map<std::string, std::string>& values, int chosen) {
  const int body = screen.palette.current.text;
  const int mark = screen.palette.current.highlight;
  const auto& rows = SettingRows();
  // The box grows with the number of settings: 16 rows give 4 + 16 + 1 = 21.
  const int bottom = kFirstRow + static_cast<int>(rows.size()) + 1;
  const std::string rule(kWidth - 2, '\xcd');
  PutText(screen, "\xc9" + rule + "\xbb", kTop, kLeft, body);
  PutText(screen, " Preferences ", kTop, kLeft + 3, body);
  PutText(screen, "\xba" + std::string(kWidth - 2, ' ') + "\xba", kTop + 1, kLeft, body);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SettingRow& row = rows[i];
    std::string line = " " + std::string(row.caption);
    // resize pads a short caption and cuts a long one, so values line up from column 42. The
    // second resize leaves a value 34 cells; a longer one is shown cut and cannot overwrite the
    // border.
    line.resize(kCaptionWidth, ' ');
    line += Shown(row, values.at(std::string(row.name)));
    line.resize(kWidth - 2, ' ');
    const int r = kFirstRow + static_cast<int>(i);
    PutText(screen, "\xba", r, kLeft, body);
    PutText(screen, line, r, kLeft + 1, static_cast<int>(i) == chosen ? mark : body);
    PutText(screen, "\xba", r, kLeft + kWidth - 1, body);
  }
  std::string keys = " \x18\x19 choose   Enter/Space change   S save   Esc close";
  keys.resize(kWidth - 2, ' ');
  PutText(screen, "\xba" + keys + "\xba", bottom - 1, kLeft, body);
  PutText(screen, "\xc8" + rule + "\xbc", bottom, kLeft, body);
}

// The next value of a choice, or a typed one for a number or a name;
// nothing when the question was left with Esc or the answer is not a value.
std::optional<std::string> NewValue(Screen& screen, platform::Input& input, const SettingRow& row,
                                    const std::string& value) {
  if (row.kind == SettingKind::Choice) {
    const auto at = std::find(row.choices.begin(), row.choices.end(), value);
    // Steps round the list: with two choices, the second (index 1) gives (1 + 1) % 2 = 0, the
    // first again. A value not in the list also leads to the first, so a Choice row needs at least
    // one entry.
    const std::size_t next = at == row.choices.end() ? 0 : (at - row.choices.begin() + 1) % row.choices.size();
    return std::string(row.choices[next]);
  }
  const Answer answer = AskOnMessageLine(screen, input, std::string(row.caption) + "--> ");
  if (answer.cancelled()) return std::nullopt;
  // An empty answer clears a Text setting, but for a number it means no change.
  if (answer.text.empty()) return row.kind == SettingKind::Text ? std::optional<std::string>("") : std::nullopt;
  const CheckedValue checked = CheckSettingValue(row, answer.text);
  if (!checked.value) ShowMessage(screen, std::string(row.name) + ": " + checked.problem);
  return checked.value;
}

// Puts a changed value to work in the running editor where it can be.
Takes Apply(Screen& screen, platform::Input& input, platform::Programs& programs, TypingModes& modes,
            Preferences& preferences, Charset& charset, const SettingRow& row, const std::string& value) {
  preferences.values[std::string(row.name)] = value;
  // Rebuilds the typed fields from the whole map. This must come before the lines below, which
  // read wrap, wrapWidth, formatWidth and colourSet from preferences.
  preferences = PreferencesFrom(preferences.values);
  const std::string_view name = row.name;
  // Set before the NextStart return, so that ValuesInForce finds the new value when the panel is
  // opened again.
  if (!row.environment.empty()) programs.SetSetting(std::string(row.environment), value);
  if (name == "mouse" || name == "journal" || name == "line-numbers") return Takes::NextStart;
  if (name == "charset") charset = CharsetNamed(value);
  if (name == "insert") {
    const std::uint8_t flags = input.KeyboardFlags();
    // Changes the insert bit alone and writes the other keyboard flags back as they were read.
    input.SetKeyboardFlags(value == "on" ? flags | platform::kInsertFlag : flags & ~platform::kInsertFlag);
  }
  if (name == "wrap") modes.wrapOn = preferences.wrap;
  if (name == "wrap-width") modes.wrapWidth = preferences.wrapWidth;
  if (name == "format-width") modes.formatWidth = preferences.formatWidth;
  if (name == "colours") {
    // The palette comes first, as the two calls after it use its colours. Letter text already on
    // the screen keeps the old ones until the panel redraws it on closing.
    screen.palette = WithColourSet(screen.palette, preferences.colourSet);
    MakeTextColoursCurrent(screen);
    screen.display.UseTextColours(screen.palette.TextForeground(), screen.palette.TextBackground());
  }
  return Takes::Now;
}

// Writes the changed settings into the file as it is now, keeping its
// other lines; the message says where, or why not.
void Save(Screen& screen, platform::UserFiles& userFiles, const std::map<std::string, std::string>& changed) {
  const std::string path = userFiles.UserFilePath(kSettingsFileName);
  if (path.empty()) {
    ShowMessage(screen, "No settings saved: HOME is not set");
    return;
  }
  // Asks for one byte more than the limit, so that a file of exactly the limit can be told from a
  // longer one, which is refused rather than written back cut short.
  const std::string before = userFiles.ReadHostFile(path, kSettingsFileMaxBytes + 1).value_or("");
  if (before.size() > kSettingsFileMaxBytes) {
    ShowMessage(screen, "No settings saved: " + kSettingsFileName + " is over 64 KB");
    return;
  }
  try {
    userFiles.WriteHostFile(path, UpdateSettings(before, changed));
    // The path is cut to 60 characters: with the 18 before it, the message takes at most 78.
    ShowMessage(screen, "Settings saved in " + path.substr(0, 60));
  } catch (const platform::HostError& error) {
    // A failed write ends as a message; the changes stay applied in the editor, and the panel
    // still closes.
    ShowMessage(screen, ("No settings saved: " + error.message).substr(0, 79));
  }
}

}  // namespace

Next PreferencesPanel(Screen& screen, platform::Input& input, platform::UserFiles& userFiles,
                      platform::Programs& programs, const Letter& letter, const View& view, TypingModes& modes,
                      Preferences& preferences, Charset& charset) {
  std::map<std::string, std::string> values = ValuesInForce(programs, preferences);
  std::map<std::string, std::string> changed;
  const auto& rows = SettingRows();
  const int count = static_cast<int>(rows.size());
  int chosen = 0;
  screen.display.SetCursorVisible(false);
  ClearMessageLine(screen);
  for (bool open = true; open;) {
    Draw(screen, values, chosen);
    const platform::Key key = WaitKey(screen, input);
    if (key == named_keys::Plain(scan::kUp)) {
      // Adding count keeps the left side of % from going negative: with 16 rows, up from row 0
      // gives 15.
      chosen = (chosen + count - 1) % count;
    } else if (key == named_keys::Plain(scan::kDown)) {
      chosen = (chosen + 1) % count;
    } else if (key == named_keys::kEnter || key == named_keys::Char(' ')) {
      ClearMessageLine(screen);
      const SettingRow& row = rows[static_cast<std::size_t>(chosen)];
      const std::optional<std::string> value = NewValue(screen, input, row, values.at(std::string(row.name)));
      // Leaves the message line alone, so the reason a value was refused stays readable while the
      // panel waits for the next key.
      if (!value) continue;
      // A setting changed twice keeps its last value in changed, and one set back to its old value
      // is still written.
      values[std::string(row.name)] = changed[std::string(row.name)] = *value;
      if (Apply(screen, input, programs, modes, preferences, charset, row, *value) == Takes::NextStart)
        ShowMessage(screen, std::string(row.caption) + ": from the next start");
      else
        ClearMessageLine(screen);
    } else if (key.upper() == named_keys::Char('S')) {
      // Unlike Esc, this does not clear the message line afterwards, because Save has put its
      // result there.
      Save(screen, userFiles, changed);
      open = false;
    } else if (key == named_keys::kEsc) {
      ClearMessageLine(screen);
      open = false;
    }
  }
  screen.display.SetCursorVisible(true);
  // The box was drawn over the letter, so the text is drawn again before the menu goes on.
  RedrawTextArea(screen, letter, view);
  return Next::RunMenu;
}

}  // namespace quarlo
