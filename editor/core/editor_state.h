#pragma once
// The editor's state table: everything QUARLO knows between two keys. One
// EditorState is owned by the running editor (and each test builds a fresh
// one); every operation reads and writes it directly.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace quarlo {

constexpr int kLineWidth = 79;
constexpr int kLineCapacity = 312;
constexpr int kLastTopLine = kLineCapacity - 23;  // 289
constexpr int kWorkLineCount = 337;               // holding buffer entries 0..336
constexpr int kSaveBufferSize = 16000;
constexpr int kSuitePathCount = 13;
constexpr int kControlStringCount = 11;
constexpr int kLetterSettingCount = 51;

inline const std::string kBlankLine(kLineWidth, ' ');
inline const std::string kBlankRow(80, ' ');
inline const std::string kBoundaryMessage = "*** BOUNDARY LIMIT ***  ";
inline const std::string kIllegalCharMessage = "*** ILLEGAL CHARACTER ***";
inline const std::string kPressEnterText = "Press <ENTER> to Continue!";
inline const std::string kLoadPrompt = "Name of letter to load->";
inline const std::string kLoadingText = "Loading a letter called ";
inline const std::string kInitialRuler =
    "..../....1[.../....2[.../....3[.../....4[.../....5[.../....6[.../....7[.../....";
inline const std::string kInitialColourSettings =
    "  0,  7,  9, 15,  0,  7,112, 15,  0,  7, 12,  4,  0, 15, 10,  2,  1, 31,113, 30,  1, 31, "
    "28, 27";
inline const std::string kHelpPrompt =
    "  Press <+> for next page <-> for previous page or <ESC> to exit Help";

struct MenuPosition {
  int item = 1;
  int number = 1;
  int window = 2;
};

struct EditorState {
  explicit EditorState(platform::Platform& host) : host(host) {}
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  platform::Platform& host;
  std::vector<std::string> commandLine;  // arguments after the program name

  // ---- Letter and cursor.
  std::array<std::string, kLineCapacity + 1> letterLines{};  // 1..312; 0 unused
  int lineCapacity = kLineCapacity;
  int lastTopLine = kLastTopLine;
  int currentLine = 1;
  int topLine = 1;
  int bottomLine = 24;
  int cursorColumn = 0;  // 0-based, 0..79
  int cursorRow = 1;
  std::string editLine = kBlankLine;
  int lastUsedLine = 0;
  int savedLine = 0;
  int targetLine = 0;
  int savedCursorRow = 0;
  int savedCursorColumn = 0;
  int moveCode = 0;
  bool highlightPending = false;
  int highlightLine = 0;
  int highlightColumn = 0;

  // ---- Typing modes.
  bool wrapOn = true;
  bool insertOn = false;
  int wrapWidth = 70;
  int typingLimit = 70;
  std::string rulerLine = kInitialRuler;
  bool rulerEditMode = false;
  std::string wrapTail;  // while WrapWord runs: the line from the cursor on

  // ---- Keyboard.
  std::string rawKey;
  std::string lastKey;
  int lastKeyboardFlags = 0x40;

  // ---- Screen.
  int textForeground = 7;
  int textBackground = 0;
  int borderColour = 0;
  int highlightAttribute = 9;
  int messageAttribute = 15;
  double warningPause = 0.1;
  std::array<std::uint8_t, kSaveBufferSize> saveBuffer{};  // window images and save slots

  // ---- Line input result.
  std::string inputText;

  // ---- Files and settings.
  std::string currentLetterName;
  std::string fileName;
  std::array<std::string, kSuitePathCount> suitePaths{};
  std::array<std::string, kControlStringCount> printerControlStrings{};
  std::array<std::string, kLetterSettingCount> letterSettings{};
  bool firstStart = true;
  // How the program ends: the exit status, and a line for standard error
  // once the terminal is restored (empty: none).
  int exitStatus = 0;
  std::string exitMessage;

  // ---- Printing.
  int pageLength = 66;
  int printTabRight = 5;
  bool printFormLetter = false;
  std::string printLetterName;
  bool singleSheet = false;
  bool letterhead = false;
  int bodyLimit = 57;
  int pageLineCount = 0;
  bool abortPrint = false;

  // ---- Formatting, blocks, search.
  int formatWidth = 70;
  bool formatAtCursor = false;
  bool formatWholeLetter = false;
  std::array<std::string, kWorkLineCount> workLines{};
  bool blockCopy = false;
  std::string searchText;

  // ---- Help.
  int characterCount = 0;
  int helpPage = 1;
  bool showSinglePage = false;
  bool showStatusPage = false;
  std::string helpPrompt = kHelpPrompt;

  // ---- Colours and menus.
  std::string colourSettings = kInitialColourSettings;
  int menuNumber = 1;
  int menuItem = 1;
  int menuWindow = 2;
  MenuPosition savedMenuPosition;

  // Attribute of the letter text.
  int TextAttribute() const { return textBackground * 16 + textForeground; }
  std::string& Line(int n) { return letterLines[n]; }
};

}  // namespace quarlo
