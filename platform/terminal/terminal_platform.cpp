// Terminal front end: presents HostBase's cell array through ncursesw and
// turns the terminal's input into DOS keys (see terminal_platform.h).
//
// Output: every cell that differs from what was last presented is written to
// stdscr and doupdate sends the difference, before each blocking key read and
// each pause. Input: ncurses decodes the function keys (keypad, terminfo,
// plus the xterm spellings of modified keys that the terminfo lacks); the
// pure key_decoder maps its results to DOS keys. Waiting is poll() on the
// terminal and on a self-pipe that the signal handlers write to, so an idle
// editor sleeps and a resize or hang-up wakes it.

#include "platform/terminal/terminal_platform.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <term.h>
// term.h defines macros named like terminfo capabilities; none are used here.
#undef lines
#undef columns

#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/file_names.h"
#include "platform/spell/hunspell_dictionary.h"
#include "platform/terminal/colour_plan.h"
#include "platform/terminal/host_services.h"
#include "platform/terminal/key_decoder.h"

namespace platform {
namespace {

// ---- State shared with the signal handlers. They only set flags, write one
// byte to the wake-up pipe, and (for fatal signals) write the prepared
// restore sequence and the saved terminal modes: all async-signal-safe.
volatile sig_atomic_t g_resizePending = 0;
volatile sig_atomic_t g_endRequested = 0;  // hang-up, SIGTERM or SIGINT: input is over
// The editor has been told its input is over and is ending (writing the
// recovery file): further requests to end change nothing, so that they
// cannot cut the write short.
volatile sig_atomic_t g_ending = 0;
volatile double g_endRequestedAt = 0;  // when g_endRequested was set
volatile sig_atomic_t g_cursesActive = 0;  // the terminal is in the editor's mode
int g_wakePipe[2] = {-1, -1};
struct termios g_shellModes;
bool g_haveShellModes = false;
char g_restoreSequence[256];
std::size_t g_restoreLength = 0;

// Signals that end the program at once, after the terminal is restored.
constexpr int kFatalSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals asking the program to end: the next key read ends the editor as
// if the terminal had gone away (so the letter is kept); a second one while
// the first has been pending for a second ends it at once.
constexpr int kEndSignals[] = {SIGTERM, SIGINT};

void WakeUp() {
  if (g_wakePipe[1] < 0) return;
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] ssize_t ignored = write(g_wakePipe[1], &byte, 1);
  errno = saved;
}

void OnResize(int) {
  g_resizePending = 1;
  WakeUp();
}

double MonotonicSeconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

void RequestEnd() {
  if (g_endRequested) return;
  g_endRequestedAt = MonotonicSeconds();
  g_endRequested = 1;
  WakeUp();
}

void OnHangup(int) { RequestEnd(); }

void RestoreFromSignal() {
  if (!g_cursesActive) return;
  g_cursesActive = 0;
  [[maybe_unused]] ssize_t ignored = write(STDOUT_FILENO, g_restoreSequence, g_restoreLength);
  if (g_haveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &g_shellModes);
}

void OnFatalSignal(int sig) {
  RestoreFromSignal();
  // Ends the program the way the signal would have: with the default action,
  // delivered at once or as soon as this handler returns.
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  raise(sig);
}

void OnEndSignal(int sig) {
  if (g_ending) return;
  if (!g_endRequested) {
    RequestEnd();
    return;
  }
  // Asked again: an editor that has not reached its next key read within a
  // second is stuck, and ends at once. A repeat that comes sooner (kill
  // typed twice) must not cost the letter its recovery file.
  if (MonotonicSeconds() - g_endRequestedAt >= 1.0) OnFatalSignal(sig);
}

void InstallSignalHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnResize;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = OnHangup;
  sigaction(SIGHUP, &sa, nullptr);
  sa.sa_handler = OnEndSignal;
  sa.sa_flags = SA_RESTART;
  for (int sig : kEndSignals) sigaction(sig, &sa, nullptr);
  sa.sa_handler = OnFatalSignal;
  sa.sa_flags = SA_NODEFER;
  for (int sig : kFatalSignals) sigaction(sig, &sa, nullptr);
  // A printer command that goes away must not end the editor: the write
  // fails with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);
}

void AppendCapability(std::string& out, const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value != nullptr && value != reinterpret_cast<const char*>(-1)) out += value;
}

bool HasCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

struct PendingScroll {
  int top, bottom, lines;
  bool up;
};

constexpr std::uint32_t kUnknownCell = 0xFFFFFFFFu;
constexpr const char kNotTerminal[] = "quarlo: standard input and output must be a terminal";

class TerminalPlatform;
TerminalPlatform* g_terminal = nullptr;

class TerminalPlatform final : public HostBase {
 public:
  TerminalPlatform() = default;
  ~TerminalPlatform() override;

  // Sets the terminal up; on failure returns the message for stderr.
  std::optional<std::string> Start();
  void Stop();

  std::string PollKey() override { return ReadKey(ReadMode::kPoll); }
  std::string WaitKey() override { return ReadKey(ReadMode::kWait); }
  std::string PollKeyNow() override { return ReadKey(ReadMode::kNow); }
  std::uint8_t KeyboardFlags() override;
  void SetKeyboardFlags(std::uint8_t flags) override;
  void DiscardPendingKeys() override;

  void Tone(int, double) override {
    if (g_cursesActive) beep();
  }
  double SecondsSinceMidnight() override;
  void Pause(double seconds) override;

  std::string ProgramDataDirectory() override {
    // A DOS-name prefix: the directory as the editor would show it.
    return file_names::FromDisk(host::DataDirectory(host::ExecutableDirectory(), QUARLO_INSTALLED_BIN_DIR,
                                                    QUARLO_INSTALLED_DATA_DIR, QUARLO_SOURCE_DATA_DIR));
  }
  std::unique_ptr<File> OpenPrinter(const std::string& title, StopAsked stopAsked) override {
    const char* destination = std::getenv("QUARLO_PRINTER");
    const char* paper = std::getenv("QUARLO_PAPER");
    return host::OpenPrinter(destination ? destination : "", title, print::PaperNamed(paper ? paper : ""),
                             std::move(stopAsked));
  }
  void StartProgram(const std::string& name) override;

  std::string SpellingLanguage() override {
    return spell::ChooseLanguage(std::getenv("QUARLO_DICT"), std::getenv("LANG"));
  }
  std::unique_ptr<Dictionary> OpenDictionary(const std::string& language) override {
    return spell::OpenHunspell(spell::kSystemDictionaryDirectories, language);
  }
  std::string UserFilePath(const std::string& name) override {
    const std::string dir = host::ConfigDirectory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    return dir.empty() ? "" : dir + "/" + name;
  }

 protected:
  void OnScroll(int top, int bottom, int lines, bool up) override;

 private:
  enum class Event { kInput, kSignal, kTimeout, kClosed };
  // kWait: until a key comes. kPoll: a key, or "" after input or a signal
  // that brought none (it sleeps while nothing happens). kNow: a key that
  // is already there, or "" at once.
  enum class ReadMode { kWait, kPoll, kNow };

  std::string ReadKey(ReadMode mode);
  std::optional<std::string> TakeKey();
  Event WaitForEvent(int timeoutMs);
  void CheckHangup();

  void Flush();
  void Resume();
  void HandleResize();
  void RepaintEverything();
  bool TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }
  void ShowSizeNotice();
  void ApplyPendingScrolls();
  void PaintBorder();
  void DrawCells();
  void PlaceCursor();
  void SetupColours();
  void TeachXtermKeys();
  void ReadLockKeys();

  SCREEN* screen_ = nullptr;
  colours::Mode colourMode_ = colours::Mode::kMonochrome;
  int backspaceByte_ = 127;
  bool onConsole_ = false;
  std::string cursorStyleCapability_;  // Ss, when the terminal has it
  std::string cursorResetSequence_;    // Se, or Ss with 0

  std::map<int, std::string> privateKeyNames_;

  // What the terminal shows: the cells (character | attribute << 8), the
  // border colour, the cursor.
  std::array<std::uint32_t, kScreenRows * kScreenColumns> presented_{};
  int presentedBorder_ = -1;
  bool borderDirty_ = true;
  bool showingNotice_ = false;
  int presentedVisibility_ = -1;
  int presentedCursorStyle_ = -1;
  std::vector<PendingScroll> pendingScrolls_;
};

TerminalPlatform::~TerminalPlatform() {
  Stop();
  if (screen_ != nullptr) {
    delscreen(screen_);
    screen_ = nullptr;
  }
  if (g_terminal == this) g_terminal = nullptr;
}

std::optional<std::string> TerminalPlatform::Start() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return std::string(kNotTerminal);

  // Only the character type: the editor reads typed numbers with a decimal
  // point, whatever the user's numeric conventions. Cells are shown as UTF-8,
  // so a locale without it falls back to C.UTF-8.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

  if (tcgetattr(STDIN_FILENO, &g_shellModes) == 0) g_haveShellModes = true;
  if (g_wakePipe[0] < 0 && pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return std::string("quarlo: cannot create a pipe: ") + std::strerror(errno);
  // Before newterm, so that ncurses keeps these handlers instead of its own.
  InstallSignalHandlers();

  const char* term = std::getenv("TERM");
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr)
    return std::string("quarlo: unknown terminal type \"") + (term ? term : "") + "\" (set TERM)";
  set_term(screen_);
  if (!HasCapability("cup")) {
    endwin();
    return std::string("quarlo: terminal type \"") + (term ? term : "") +
           "\" cannot place the cursor";
  }
  g_cursesActive = 1;
  g_terminal = this;

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(15);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  idlok(stdscr, TRUE);

  const char* kbs = tigetstr(const_cast<char*>("kbs"));
  if (kbs != nullptr && kbs != reinterpret_cast<const char*>(-1) && std::strlen(kbs) == 1)
    backspaceByte_ = static_cast<unsigned char>(kbs[0]);

  if (HasCapability("Ss")) {
    cursorStyleCapability_ = tigetstr(const_cast<char*>("Ss"));
    if (HasCapability("Se"))
      cursorResetSequence_ = tigetstr(const_cast<char*>("Se"));
    else
      cursorResetSequence_ = tiparm(cursorStyleCapability_.c_str(), 0);
  }

  // What a fatal signal writes: the cursor style reset, normal video, a
  // visible cursor, the keypad back in normal mode, the normal screen.
  std::string restore = cursorResetSequence_;
  AppendCapability(restore, "sgr0");
  AppendCapability(restore, "cnorm");
  AppendCapability(restore, "rmkx");
  AppendCapability(restore, "rmcup");
  if (restore.size() < sizeof g_restoreSequence) {
    std::memcpy(g_restoreSequence, restore.data(), restore.size());
    g_restoreLength = restore.size();
  }

  SetupColours();
  TeachXtermKeys();

  char leds = 0;
  onConsole_ = ioctl(STDIN_FILENO, KDGKBLED, &leds) == 0;

  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(StopTerminal);
    atExitRegistered = true;
  }
  RepaintEverything();
  return std::nullopt;
}

void TerminalPlatform::Stop() {
  if (!g_cursesActive) return;
  if (!cursorResetSequence_.empty() && presentedCursorStyle_ > 0) {
    [[maybe_unused]] ssize_t ignored =
        write(STDOUT_FILENO, cursorResetSequence_.data(), cursorResetSequence_.size());
  }
  presentedCursorStyle_ = -1;
  endwin();
  g_cursesActive = 0;
}

void TerminalPlatform::Resume() {
  g_cursesActive = 1;
  keypad(stdscr, TRUE);
  clearok(curscr, TRUE);
  RepaintEverything();
  Flush();
}

void TerminalPlatform::SetupColours() {
  if (has_colors()) start_color();
  colourMode_ = colours::ChooseMode(has_colors(), COLORS, COLOR_PAIRS);
  if (colourMode_ == colours::Mode::k8Colours) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (const auto& p : colours::PairsToDefine(colourMode_))
    init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
              static_cast<short>(p.background));
}

// Teaches ncurses the xterm spellings of keys its terminal description does
// not name (tmux's TERM=screen has no modified keys at all), each under a
// key code of our own.
void TerminalPlatform::TeachXtermKeys() {
  std::map<std::string, int> codeOfName;
  int nextCode = KEY_MAX + 0x400;  // far above the codes ncurses gives terminfo's own keys
  for (const auto& k : keys::XtermKeySequences()) {
    if (key_defined(k.sequence.c_str()) != 0) continue;  // known, or clashes with a known one
    auto [it, added] = codeOfName.try_emplace(k.keyName, nextCode);
    if (added) {
      privateKeyNames_[nextCode] = k.keyName;
      ++nextCode;
    }
    define_key(k.sequence.c_str(), it->second);
  }
}

// ---- Output.

void TerminalPlatform::RepaintEverything() {
  presented_.fill(kUnknownCell);
  borderDirty_ = true;
  presentedVisibility_ = -1;
  presentedCursorStyle_ = -1;
  pendingScrolls_.clear();
  showingNotice_ = false;
  werase(stdscr);
}

void TerminalPlatform::HandleResize() {
  g_resizePending = 0;
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  clearok(curscr, TRUE);
  RepaintEverything();
}

void TerminalPlatform::OnScroll(int top, int bottom, int lines, bool up) {
  constexpr std::size_t kMostScrolls = 64;  // beyond that a repaint is cheaper
  if (pendingScrolls_.size() < kMostScrolls) {
    pendingScrolls_.push_back({top, bottom, lines, up});
  } else {
    pendingScrolls_.clear();
    presented_.fill(kUnknownCell);
  }
}

// Moves the rows of stdscr and of the presented copy as the cell array moved,
// so the cells that only moved are not written again and ncurses scrolls the
// terminal instead of repainting the rows.
void TerminalPlatform::ApplyPendingScrolls() {
  for (const auto& s : pendingScrolls_) {
    wsetscrreg(stdscr, s.top, s.bottom);
    scrollok(stdscr, TRUE);
    wscrl(stdscr, s.up ? s.lines : -s.lines);
    scrollok(stdscr, FALSE);
    wsetscrreg(stdscr, 0, LINES - 1);
    auto row = [&](int r) { return presented_.begin() + r * kScreenColumns; };
    if (s.up) {
      for (int r = s.top; r + s.lines <= s.bottom; ++r)
        std::copy(row(r + s.lines), row(r + s.lines) + kScreenColumns, row(r));
      for (int r = s.bottom - s.lines + 1; r <= s.bottom; ++r)
        std::fill(row(r), row(r) + kScreenColumns, kUnknownCell);
    } else {
      for (int r = s.bottom; r - s.lines >= s.top; --r)
        std::copy(row(r - s.lines), row(r - s.lines) + kScreenColumns, row(r));
      for (int r = s.top; r < s.top + s.lines; ++r)
        std::fill(row(r), row(r) + kScreenColumns, kUnknownCell);
    }
    if (COLS > kScreenColumns) borderDirty_ = true;  // the border beside the rows moved too
  }
  pendingScrolls_.clear();
}

cchar_t MakeCell(char32_t glyph, const colours::Style& style) {
  wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  cchar_t cell;
  setcchar(&cell, text, attributes, static_cast<short>(style.pair), nullptr);
  return cell;
}

void TerminalPlatform::PaintBorder() {
  const cchar_t blank = MakeCell(U' ', colours::ForBorder(colourMode_, border_));
  for (int r = 0; r < LINES; ++r) {
    if (r < kScreenRows) {
      if (COLS > kScreenColumns) mvwhline_set(stdscr, r, kScreenColumns, &blank, COLS - kScreenColumns);
    } else {
      mvwhline_set(stdscr, r, 0, &blank, COLS);
    }
  }
  presentedBorder_ = border_;
  borderDirty_ = false;
}

void TerminalPlatform::DrawCells() {
  std::array<cchar_t, kScreenColumns> run;
  for (int r = 0; r < kScreenRows; ++r) {
    int c = 0;
    while (c < kScreenColumns) {
      const int i = r * kScreenColumns + c;
      const std::uint32_t cell = video_[2 * i] | (video_[2 * i + 1] << 8);
      if (presented_[i] == cell) {
        ++c;
        continue;
      }
      // A run of changed cells, written in one call.
      const int start = c;
      int n = 0;
      while (c < kScreenColumns) {
        const int j = r * kScreenColumns + c;
        const std::uint32_t value = video_[2 * j] | (video_[2 * j + 1] << 8);
        if (presented_[j] == value) break;
        presented_[j] = value;
        run[n++] = MakeCell(cp437::ToUnicode(video_[2 * j]),
                            colours::ForAttribute(colourMode_, video_[2 * j + 1]));
        ++c;
      }
      mvwadd_wchnstr(stdscr, r, start, run.data(), n);
    }
  }
}

void TerminalPlatform::PlaceCursor() {
  wmove(stdscr, cursorRow_ - 1, cursorColumn_ - 1);
  const int visibility = cursorVisible_ ? 1 : 0;
  if (visibility != presentedVisibility_) {
    curs_set(visibility);
    presentedVisibility_ = visibility;
  }
}

void TerminalPlatform::ShowSizeNotice() {
  werase(stdscr);
  const std::string notice = "QUARLO: please enlarge the terminal to 80x25 (it is " +
                             std::to_string(COLS) + "x" + std::to_string(LINES) + ")";
  mvwaddnstr(stdscr, 0, 0, notice.c_str(), COLS);
  wmove(stdscr, 0, 0);
  curs_set(0);
  presentedVisibility_ = -1;
  showingNotice_ = true;
}

void TerminalPlatform::Flush() {
  if (!g_cursesActive) return;
  if (g_resizePending) HandleResize();
  if (TooSmall()) {
    if (!showingNotice_) ShowSizeNotice();
    wnoutrefresh(stdscr);
    doupdate();
    return;
  }
  if (showingNotice_) RepaintEverything();
  ApplyPendingScrolls();
  if (borderDirty_ || border_ != presentedBorder_) PaintBorder();
  DrawCells();
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
  // The cursor shape: scan lines reaching the bottom of a 14-line cell are a
  // block (prompts, the line-input field), shorter ones the editing
  // underline. DECSCUSR 1 is a blinking block, 3 a blinking underline.
  if (!cursorStyleCapability_.empty()) {
    const int style = cursorEnd_ >= 13 ? 1 : 3;
    if (style != presentedCursorStyle_) {
      const char* sequence = tiparm(cursorStyleCapability_.c_str(), style);
      if (sequence != nullptr) {
        [[maybe_unused]] ssize_t ignored = write(STDOUT_FILENO, sequence, std::strlen(sequence));
      }
      presentedCursorStyle_ = style;
    }
  }
}

void TerminalPlatform::Pause(double seconds) {
  Flush();
  if (!(seconds > 0)) return;
  struct timespec until;
  clock_gettime(CLOCK_MONOTONIC, &until);
  const auto whole = static_cast<time_t>(seconds);
  until.tv_sec += whole;
  until.tv_nsec += static_cast<long>((seconds - static_cast<double>(whole)) * 1e9);
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

double TerminalPlatform::SecondsSinceMidnight() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

// ---- Keyboard status byte.

void TerminalPlatform::ReadLockKeys() {
  char locks = 0;
  if (!onConsole_ || ioctl(STDIN_FILENO, KDGKBLED, &locks) != 0) return;
  keyboardFlags_ = static_cast<std::uint8_t>((keyboardFlags_ & ~(kCapsLockFlag | kNumLockFlag)) |
                                             ((locks & LED_CAP) ? kCapsLockFlag : 0) |
                                             ((locks & LED_NUM) ? kNumLockFlag : 0));
}

std::uint8_t TerminalPlatform::KeyboardFlags() {
  if (!onConsole_) return keyboardFlags_ & ~(kCapsLockFlag | kNumLockFlag);
  ReadLockKeys();
  return keyboardFlags_;
}

void TerminalPlatform::SetKeyboardFlags(std::uint8_t flags) {
  keyboardFlags_ = flags;
  char locks = 0;
  if (onConsole_ && ioctl(STDIN_FILENO, KDGKBLED, &locks) == 0) {
    locks = static_cast<char>((locks & ~(LED_CAP | LED_NUM)) | ((flags & kCapsLockFlag) ? LED_CAP : 0) |
                              ((flags & kNumLockFlag) ? LED_NUM : 0));
    ioctl(STDIN_FILENO, KDSKBLED, locks);  // may be refused; the flags then follow the keyboard
  }
}

// ---- Keys.

[[noreturn]] void EndOfInput() {
  g_ending = 1;
  throw InputClosed{};
}

void TerminalPlatform::CheckHangup() {
  if (g_endRequested) EndOfInput();
}

TerminalPlatform::Event TerminalPlatform::WaitForEvent(int timeoutMs) {
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wakePipe[0], POLLIN, 0}};
  const int ready = poll(fds, 2, timeoutMs);
  if (ready < 0) return errno == EINTR ? Event::kSignal : Event::kClosed;
  if (ready == 0) return Event::kTimeout;
  if (fds[1].revents != 0) {
    char drain[64];
    while (read(g_wakePipe[0], drain, sizeof drain) > 0) {
    }
    return Event::kSignal;
  }
  if (fds[0].revents & (POLLERR | POLLNVAL)) return Event::kClosed;
  // Readable with nothing to read is the end of the input (or a hang-up).
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0) return Event::kClosed;
  return Event::kInput;
}

// ncurses' wide-character read as the key decoder's source: no waiting
// beyond the escape delay.
class CursesInput final : public keys::InputSource {
 public:
  explicit CursesInput(const std::map<int, std::string>& privateNames) : privateNames_(privateNames) {}
  keys::Input Read() override {
    wtimeout(stdscr, 0);
    wint_t ch = 0;
    const int got = wget_wch(stdscr, &ch);
    if (got == ERR) return {};
    return {got == KEY_CODE_YES ? keys::Input::Kind::kKeyCode : keys::Input::Kind::kCharacter,
            static_cast<char32_t>(ch)};
  }
  void Unread(const keys::Input& input) override {
    if (input.kind == keys::Input::Kind::kKeyCode)
      ungetch(static_cast<int>(input.value));
    else if (input.kind == keys::Input::Kind::kCharacter)
      unget_wch(static_cast<wchar_t>(input.value));
  }
  std::string NameOfKeyCode(int code) const override {
    auto it = privateNames_.find(code);
    if (it != privateNames_.end()) return it->second;
    const char* name = keyname(code);
    return name ? name : "";
  }

 private:
  const std::map<int, std::string>& privateNames_;
};

// One key from what ncurses has or can read without waiting; nullopt when
// nothing is there, "" for an event that is not a key (resizeterm queues
// KEY_RESIZE; the resize itself was handled already).
std::optional<std::string> TerminalPlatform::TakeKey() {
  CursesInput input(privateKeyNames_);
  auto key = keys::DecodeNextKey(input, backspaceByte_);
  if (key && *key == keys::kInsert) ToggleInsertFlag();  // as the BIOS does on the key press
  return key;
}

std::string TerminalPlatform::ReadKey(ReadMode mode) {
  if (!g_cursesActive) EndOfInput();
  for (;;) {
    CheckHangup();
    Flush();
    if (auto key = TakeKey()) {
      if (TooSmall()) continue;  // typed blind: dropped until the screen fits again
      if (!key->empty()) return *key;
      if (mode != ReadMode::kWait) return "";
      continue;
    }
    // Even the read that never waits waits while the screen does not fit:
    // a print run stops where it is until the user can see it again.
    if (mode == ReadMode::kNow && !TooSmall()) return "";
    // On the Linux console the lock keys change without any input.
    const int timeout = onConsole_ && !TooSmall() ? 100 : -1;
    switch (WaitForEvent(timeout)) {
      case Event::kClosed: EndOfInput();
      case Event::kInput: break;
      case Event::kSignal:
      case Event::kTimeout:
        CheckHangup();
        if (mode == ReadMode::kPoll && !TooSmall() && !g_resizePending) return "";
        break;
    }
  }
}

void TerminalPlatform::DiscardPendingKeys() {
  if (!g_cursesActive) return;
  while (TakeKey()) {
  }
}

// ---- Programs.

void TerminalPlatform::StartProgram(const std::string& name) {
  std::vector<std::string> dirs;
  const std::string exeDir = host::ExecutableDirectory();
  if (!exeDir.empty()) dirs.push_back(exeDir);
  for (auto& d : host::SplitPath(std::getenv("PATH"))) dirs.push_back(d);
  const std::string path = host::FindProgram(name, dirs);
  if (path.empty()) throw HostError{dos_error::kFileNotFound};

  const std::string program = path.substr(path.rfind('/') + 1);
  Stop();
  // An ignored signal would stay ignored in the new program.
  const auto pipeAction = signal(SIGPIPE, SIG_DFL);
  const auto fileSizeAction = signal(SIGXFSZ, SIG_DFL);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  execv(path.c_str(), argv);
  signal(SIGPIPE, pipeAction);
  signal(SIGXFSZ, fileSizeAction);
  Resume();
  throw HostError{dos_error::kFileNotFound};
}

}  // namespace

std::unique_ptr<HostBase> StartTerminal(const char* /*argv0*/) {
  auto terminal = std::make_unique<TerminalPlatform>();
  if (auto error = terminal->Start()) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return nullptr;
  }
  return terminal;
}

void StopTerminal() {
  if (g_terminal != nullptr) g_terminal->Stop();
}

}  // namespace platform
