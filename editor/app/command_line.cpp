/*
 * Turns the program's arguments into a CommandLine value and prints nothing itself: the caller
 * writes the text and returns the exit status, or goes on to start the editor. The platform's
 * scanner splits the arguments by the option table, and ReadCommandLine then decides in a fixed
 * order: a bad option first, then the first option given, and last the operands, which become the
 * letter's name. The help text is one long literal, and text quoted from the user in a complaint
 * first passes through Shown.
 */
#include "editor/app/command_line.h"

#include "platform/command_line.h"

namespace quarlo {

namespace {

// ReadCommandLine compares the scanner's option numbers with these values, so a row moved or
// inserted in kOptions needs the same change here, or --help would answer as another option.
enum Option { kHelp, kVersion };
// In the order of the enum.
const std::vector<platform::OptionRow> kOptions = {
    {"help", 'h'},
    {"version", 'V'},
};

// Exit status of a command line that cannot be used, as GNU programs give.
constexpr int kUsageError = 2;

// An argument as the one-line complaint shows it: control characters in
// caret notation (^J), so that the complaint stays one line.
std::string Shown(const std::string& arg) {
  std::string shown;
  for (const char c : arg) {
    // Where char is signed, a byte from 0x80 up is negative and would pass the test for less than
    // 0x20; as unsigned, the bytes of a UTF-8 name are not taken for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += '^';
      // Flipping bit 0x40 gives the caret letter: a line feed, 0x0A, becomes 0x4A, shown as ^J,
      // and DEL, 0x7F, becomes 0x3F, shown as ^?.
      shown += static_cast<char>(byte ^ 0x40);
    } else {
      // A caret in the argument itself is not marked, so the result is for reading only and cannot
      // be turned back into the argument.
      shown += c;
    }
  }
  return shown;
}

}  // namespace

std::string UsageText() {
  // The compiler joins these adjacent literals into one, so QUARLO_INSTALLED_DATA_DIR has to
  // expand to a string literal, and each line of the help carries its own \n.
  return "Usage: quarlo [OPTION]... [LETTER]\n"
         "QUARLO is a full-screen editor for business and form letters: one letter of\n"
         "312 lines of 79 characters on the terminal's rows, with pull-down menus (Esc,\n"
         "F1, F3 to F8), word wrap, a tab ruler, line blocks, paragraph refill, search\n"
         "and replace, spelling (Alt-S), letter files, printing with form-letter blocks\n"
         "and help pages.\n"
         "\n"
         "  LETTER          the letter file to load before the menu opens; a plain name\n"
         "                  is read from the letter directory of ORDEFILE.DAT (the\n"
         "                  current directory without one)\n"
         "  -h, --help      show this help and exit\n"
         "  -V, --version   show the version and exit\n"
         "  --              end of the options, so that a letter may be named -x\n"
         "\n"
         "Environment:\n"
         "  QUARLO_PRINTER  where print runs go: a file or device to append the raw\n"
         "                  bytes to, |command, pdf:PATH (%n: the run's number), cups\n"
         "                  or cups:QUEUE; unset: CUPS' default queue (lpstat -d) when\n"
         "                  there is one, else NAME.pdf beside the letter (LETTER.pdf\n"
         "                  for one without a name; NAME-1.pdf... when it is there)\n"
         "  QUARLO_PAPER    letter: PDF and CUPS runs on US Letter (unset: A4)\n"
         "  QUARLO_LAYOUT   the page of PDF and CUPS runs: letter (unset) sets the text\n"
         "                  between an office letter's margins; window also puts a form\n"
         "                  letter's address in an envelope's window (DIN 5008 form B,\n"
         "                  US #10); grid is the dot-matrix page, 80 x 66, centred\n"
         "  QUARLO_DRIVE_X  the directory that the DOS drive X: stands for (unset: the\n"
         "                  current directory)\n"
         "  QUARLO_DICT     the spelling language, e.g. en_GB (unset: that of LANG, else\n"
         "                  en_US)\n"
         "  XDG_CONFIG_HOME where the personal word list quarlo/words is (unset:\n"
         "                  ~/.config)\n"
         "  QUARLO_ADDRESSES the address list a mail merge (menu 2 M) offers; lists\n"
         "                  are PATH.csv, PATH.vcf, sqlite:PATH?table=T or ?query=...,\n"
         "                  postgresql://...?table=T or ?query=...\n"
         "  QUARLO_ADDRESS_CHARSET what an address file that is not UTF-8 is read in\n"
         "                  (unset: windows-1252)\n"
         "  QUARLO_DATE     strftime format of a form letter's date (unset: the long\n"
         "                  date of LC_TIME); the sender is XDG_CONFIG_HOME/quarlo/sender\n"
         "  QUARLO_CHARSET  letter files: auto (unset) reads UTF-8 files as UTF-8 and\n"
         "                  writes new letters in code page 437; utf-8 writes new\n"
         "                  letters in UTF-8 with LF ends; cp437 takes every file as\n"
         "                  code page 437\n"
         "  QUARLO_MOUSE    off: the mouse is left to the terminal\n"
         "  QUARLO_ROWS     the screen's height, from 24 up to the terminal's (25: the\n"
         "                  DOS screen; unset: all of the terminal's rows)\n"
         "  PATH            where ORDE and ORDEVILL are looked for after the directory\n"
         "                  of quarlo\n"
         "  TERM, LANG      the terminal type; the character type (UTF-8 is used)\n"
         "\n"
         "Files: ORDEFILE.DAT, the suite's path file, is read from the current\n"
         "directory, and ORDECNTR.DAT and ORDESET.DAT from its first directory;\n"
         "all three are optional. The window images QUARLO.WIN and the help file\n"
         "QUARLO.DOC are looked for where ORDEFILE.DAT says (the current directory\n"
         "without it), then among the shipped files in " QUARLO_INSTALLED_DATA_DIR "\n"
         "(share/quarlo beside quarlo's bin directory; a build tree uses its data/).\n"
         "\n"
         "The terminal needs at least 80 columns and 24 rows. In tmux, whose status\n"
         "line takes a row, a 25-row screen needs a taller window or\n"
         "`tmux set -g status off`; `tmux set -sg escape-time 10` makes Esc open the\n"
         "menu at once. In GNU screen, `altscreen on` in ~/.screenrc takes QUARLO's\n"
         "screen away at the end.\n"
         "\n"
         "The keys, the menus and the files are described in `man quarlo`.\n";
}

CommandLine ReadCommandLine(const std::vector<std::string>& args) {
  const platform::ScannedCommandLine scanned = platform::ScanCommandLine(args, kOptions);
  // A bad option outweighs any good ones the scanner also collected, so a help request beside it
  // is not answered.
  if (!scanned.badOption.empty()) {
    // The values follow the order of CommandLine's fields: start, letter name, text, exit status.
    // The status other than 0 is also what sends the text to standard error in main.
    return {Start::kBadOption, "",
            "quarlo: unknown option '" + Shown(scanned.badOption) + "' (quarlo --help lists the options)\n",
            kUsageError};
  }
  // The first of --help and --version wins, as it would end the program.
  if (!scanned.options.empty()) {
    if (scanned.options.front() == kHelp) return {Start::kHelp, "", UsageText(), 0};
    // With two rows in the table, an option that is not kHelp must be kVersion. A third option
    // needs its own test above this line, or it would print the version.
    return {Start::kVersion, "", "quarlo " QUARLO_VERSION "\n", 0};
  }
  // The letter name is the text after the program name, as DOS passes it.
  std::string letterName;
  // Operands are joined with one space each, so the arguments my and letter.txt load "my
  // letter.txt" without quotes. With no operands the name stays empty, which means no letter to
  // load.
  for (std::size_t i = 0; i < scanned.operands.size(); ++i) {
    letterName += (i == 0 ? "" : " ") + scanned.operands[i];
  }
  return {Start::kEdit, letterName, "", 0};
}

}  // namespace quarlo
