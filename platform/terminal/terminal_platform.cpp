// Terminal front end: presents HostBase's cell array with our own presenter
// over the terminal's terminfo strings, and reads the terminal's bytes with
// our own input decoder (see terminal_platform.h).
//
// Output: before each blocking read and each pause the presenter works out
// what differs from what the terminal shows, and it goes out in one write.
// Input: the bytes go through the decoder; a lone Esc waits the escape delay
// for the rest of a sequence. Waiting is poll() on the terminal and on a
// self-pipe that the signal handlers write to, so an idle editor sleeps and
// a resize or hang-up wakes it.
//
// Switched on at start (and again when continued after a stop), and off
// again at exit, at exec, on a stop (SIGTSTP) and on a fatal
// signal: the alternate screen and keypad mode (terminfo), the xterm modes
// of terminal_modes.h (meta sends Esc where the terminal takes it, bracketed
// paste, SGR mouse reports), the kitty keyboard protocol where the
// terminal answers its query, and the cursor colour where it can be set.

#include "platform/terminal/terminal_platform.h"

#include "platform/journal_files.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/file_names.h"
#include "platform/spell/hunspell_dictionary.h"
#include "platform/terminal/colour_plan.h"
#include "platform/terminal/cursor_colour.h"
#include "platform/unique_fd.h"
#include "platform/terminal/host_services.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/tmux_advice.h"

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
volatile sig_atomic_t g_active = 0;    // the terminal is in the editor's mode
// The program went on after a stop: the terminal is the shell's again, and
// is taken back (modes, and the whole screen drawn) at the next read or draw.
volatile sig_atomic_t g_continued = 0;
int g_wakePipe[2] = {-1, -1};
// Where the screen goes: the terminal opened once more, non-blocking, so a
// terminal that stops reading (a stalled ssh) holds neither a draw nor a
// signal handler; the shell's own descriptors keep their flags. Standard
// output itself where the terminal cannot be opened again.
int g_outFd = STDOUT_FILENO;
struct termios g_shellModes;
// The Linux console's lock keys as they were at start (-1: not the console):
// start-up switches Caps Lock and Num Lock off, the end puts them back.
int g_consoleLocks = -1;
bool g_haveShellModes = false;
char g_restoreSequence[1024];
volatile std::size_t g_restoreLength = 0;

// Signals that end the program at once, after the terminal is restored.
constexpr int kFatalSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals asking the program to end: the next key read ends the editor as
// if the terminal had gone away (so the letter is kept); a second one while
// the first has been pending for a second ends it at once.
constexpr int kEndSignals[] = {SIGTERM, SIGINT};

void RestoreConsoleLocks() {
  if (g_consoleLocks >= 0) ioctl(STDIN_FILENO, KDSKBLED, static_cast<char>(g_consoleLocks));
}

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
  if (!g_active) return;
  g_active = 0;
  [[maybe_unused]] ssize_t ignored = write(g_outFd, g_restoreSequence, g_restoreLength);
  if (g_haveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &g_shellModes);
  RestoreConsoleLocks();
}

// Async-signal-safe, so the handlers below may use it too.
void SetAction(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void SetDefaultAction(int sig) { SetAction(sig, SIG_DFL, 0); }

void OnFatalSignal(int sig) {
  RestoreFromSignal();
  // Ends the program the way the signal would have: with the default action,
  // delivered at once or as soon as this handler returns.
  SetDefaultAction(sig);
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

void OnSuspend(int);

// A stop asked for (SIGTSTP: kill, or a job-control shell): the shell gets
// its terminal back first, and the editor takes it again when continued.
void InstallSuspendHandler() { SetAction(SIGTSTP, OnSuspend, SA_RESTART); }

void OnSuspend(int) {
  const bool wasActive = g_active;
  RestoreFromSignal();
  SetDefaultAction(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  // Stops here until continued; in an orphaned process group the kernel
  // drops the stop and this returns at once.
  raise(SIGTSTP);
  InstallSuspendHandler();
  if (wasActive) {
    g_continued = 1;
    WakeUp();
  }
}

// Continued after a stop that was not ours (SIGSTOP): a job-control shell
// has had the terminal meanwhile and set its own modes.
void OnContinue(int) {
  if (!g_active) return;
  g_continued = 1;
  WakeUp();
}

void InstallSignalHandlers() {
  SetAction(SIGWINCH, OnResize, SA_RESTART);
  SetAction(SIGHUP, OnHangup, SA_RESTART);
  SetAction(SIGCONT, OnContinue, SA_RESTART);
  InstallSuspendHandler();
  for (int sig : kEndSignals) SetAction(sig, OnEndSignal, SA_RESTART);
  for (int sig : kFatalSignals) SetAction(sig, OnFatalSignal, SA_NODEFER);
  // A printer command that goes away must not end the editor: the write
  // fails with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);
}

// The terminal's own descriptor once more, non-blocking; standard output
// where it has none to open.
int OpenNonBlockingOutput() {
  const char* tty = ttyname(STDOUT_FILENO);
  const int fd = tty ? open(tty, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
  return fd >= 0 ? fd : STDOUT_FILENO;
}

// Every byte to the terminal, waiting while it reads them. Once the editor
// is asked to end (a hang-up, SIGTERM) a terminal that is not reading gets
// no more: what is left is dropped, so the recovery file comes at once. A
// failed write means the terminal is gone; the next read finds out.
void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(g_outFd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    if (g_endRequested) return;
    struct pollfd out = {g_outFd, POLLOUT, 0};
    poll(&out, 1, 100);  // a signal ends the wait too
  }
}

int MillisecondsSince(std::chrono::steady_clock::time_point t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count();
  return ms > 1000000 ? 1000000 : static_cast<int>(ms);
}

constexpr const char kNotTerminal[] = "quarlo: standard input and output must be a terminal";
constexpr int kKittyFlags = 1 | 8 | 16;  // disambiguate, every key as a sequence, with its text

class TerminalPlatform;
TerminalPlatform* g_terminal = nullptr;

class TerminalPlatform final : public HostBase {
 public:
  TerminalPlatform() = default;
  ~TerminalPlatform() override;

  // Sets the terminal up; on failure returns the message for stderr.
  std::optional<std::string> Start();
  void Stop();

  std::string PollKey() override { return KeyOf(ReadMode::kPoll); }
  std::string WaitKey() override { return KeyOf(ReadMode::kWait); }
  std::string PollKeyNow() override { return KeyOf(ReadMode::kNow); }
  InputEvent WaitEvent() override;
  std::optional<InputEvent> PollEvent() override;
  std::optional<InputEvent> PollEventWithin(int maxWaitMs) override;
  std::int64_t Milliseconds() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::uint8_t KeyboardFlags() override;
  void SetKeyboardFlags(std::uint8_t flags) override;
  void DiscardPendingKeys() override;

  void UseTextColours(int foreground, int background) override {
    cursorColour_ = cursor_colour::ForText(foreground, background);
  }

  void Tone(int, double) override {
    if (g_active) WriteAll(bell_);
  }
  double SecondsSinceMidnight() override;
  void Pause(double seconds) override;

  std::string ProgramDataDirectory() override {
    // A DOS-name prefix: the directory as the editor would show it.
    return file_names::FromDisk(host::DataDirectory(host::ExecutableDirectory(), QUARLO_INSTALLED_BIN_DIR,
                                                    QUARLO_INSTALLED_DATA_DIR, QUARLO_SOURCE_DATA_DIR));
  }
  PrinterSetup Printer() override {
    const char* destination = std::getenv("QUARLO_PRINTER");
    // With no printer set, runs go to CUPS or a PDF: laid out either way.
    const bool rendered = destination == nullptr || *destination == '\0' ||
                          host::Rendered(print::DestinationOf(destination));
    // A merge's letters go one by one to CUPS, and to a PDF path that names each.
    const bool chosen = destination != nullptr && *destination != '\0';
    const print::Destination where = chosen ? print::DestinationOf(destination) : print::Destination{};
    const bool perLetter = chosen ? where.kind == print::Destination::Kind::kCups ||
                                        (where.kind == print::Destination::Kind::kPdfFile &&
                                         print::NamesEachLetter(where.target))
                                  : print::DefaultCupsQueue().has_value();
    return {rendered, perLetter, Layout()};
  }
  static print::LayoutOptions Layout() {
    const char* paper = std::getenv("QUARLO_PAPER");
    const char* layout = std::getenv("QUARLO_LAYOUT");
    return {print::PaperNamed(paper ? paper : ""), print::LayoutNamed(layout ? layout : ""), false};
  }
  std::unique_ptr<PrintRun> OpenPrinter(const PrintJob& job, StopAsked stopAsked,
                                        ProgressShown progressShown) override {
    const char* destination = std::getenv("QUARLO_PRINTER");
    const std::optional<std::string> setting = destination ? std::optional<std::string>(destination) : std::nullopt;
    const bool chosen = setting && !setting->empty();
    const std::string letterPdf =
        chosen ? std::string() : dos_files::ResolvePath(job.letterPdf.empty() ? "LETTER.pdf" : job.letterPdf);
    struct stat st;
    print::Destination where =
        host::ChooseDestination(setting, chosen ? std::nullopt : print::DefaultCupsQueue(), letterPdf,
                                !chosen && stat(letterPdf.c_str(), &st) == 0);
    if (chosen && job.letterNumber > 0 && where.kind == print::Destination::Kind::kPdfFile &&
        print::NamesEachLetter(where.target)) {
      std::vector<std::pair<std::string, std::string>> fields;
      for (const auto& [name, value] : job.fields) fields.emplace_back(file_names::ToDisk(name), file_names::ToDisk(value));
      where.target = print::LetterPath(where.target, job.letterNumber, fields);
    }
    print::LayoutOptions layout = Layout();
    layout.letterhead = job.letterhead;
    return host::OpenPrinter(where, job.title, layout, std::move(stopAsked), std::move(progressShown));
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
  std::string StateFilePath(const std::string& name) override {
    const std::string dir = journal_files::StateDirectory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    return dir.empty() ? "" : dir + "/" + name;
  }
  std::string AddressReaderProgram() override {
    return host::HelperProgramPath("quarlo-addresses", host::ExecutableDirectory(), QUARLO_INSTALLED_BIN_DIR,
                                   QUARLO_INSTALLED_LIBEXEC_DIR);
  }

 protected:
  void OnScroll(int top, int bottom, int lines, bool up) override {
    if (presenter_) presenter_->Scrolled(top, bottom, lines, up);
  }

 private:
  enum class Event { kInput, kSignal, kTimeout, kClosed };
  // kWait: until something comes. kPoll: something, or nothing after input
  // or a signal that brought nothing (it sleeps while nothing happens).
  // kNow: something that is already there (with the rest of a sequence
  // begun, within the escape delay), or nothing at once.
  enum class ReadMode { kWait, kPoll, kNow };

  // A deadline ends a kPoll read with nothing once it has passed.
  std::optional<InputEvent> ReadEvent(ReadMode mode,
                                      std::optional<std::chrono::steady_clock::time_point> deadline = {});
  std::string KeyOf(ReadMode mode);
  std::optional<InputEvent> TakeEvent();
  bool ReadAvailable();
  void TakeTmuxAnswer();
  void StartAdvice();
  Event WaitForEvent(int timeoutMs);
  void CheckHangup();
  void EnterModes(const std::string& firstQuery = "");
  void AskTerminal();
  void Handle(const keys::Decoded& d);
  std::string Restore() const;
  void PrepareSignalRestore();

  void Flush();
  void Resume();
  void ResumeIfContinued();
  void HandleResize();
  bool TooSmall() const { return presenter_->TooSmall(ScreenRows()); }
  // The screen's height for the terminal's: QUARLO_ROWS when set, else all of it.
  int WantedRows() const { return fixedRows_ > 0 ? fixedRows_ : terminalRows_; }
  void ReadTerminalSize();
  void ReadLockKeys();

  std::optional<terminfo::Description> terminal_;
  std::optional<Presenter> presenter_;
  std::optional<keys::Decoder> decoder_;
  struct termios rawModes_;
  int terminalRows_ = kScreenRows, terminalColumns_ = kScreenColumns;
  int fixedRows_ = 0;  // QUARLO_ROWS, 0 when unset
  bool onConsole_ = false;
  modes::Surroundings surroundings_;
  modes::Modes modes_;
  bool modesAsked_ = false;     // the DECRQM questions have gone out
  int eraseCharacter_ = 127;    // the tty's VERASE at start
  bool kitty_ = false;          // the terminal answered the kitty keyboard query
  bool kittyLocks_ = false;     // ... and has reported the lock state
  bool keepMeta_ = false;       // "meta sends Esc" was on before QUARLO
  std::string bell_;
  cursor_colour::Kind cursorColourKind_ = cursor_colour::Kind::kNone;
  std::string cursorColour_, shownCursorColour_;
  std::chrono::steady_clock::time_point lastByte_ = std::chrono::steady_clock::now();
  std::deque<InputEvent> waiting_;   // decoded, not yet taken
  // tmux is asked for its escape-time and its client's terminal once the
  // first screen is out (a tmux client takes a few milliseconds); its
  // answer becomes a notice, as does an xterm outside GNU screen.
  bool advised_ = false;
  std::optional<tmux::Query> tmuxQuery_;
  // Notices that came while the screen did not fit, for when it does.
  std::deque<InputEvent> heldNotices_;
};

TerminalPlatform::~TerminalPlatform() {
  Stop();
  if (g_terminal == this) g_terminal = nullptr;
}

std::optional<std::string> TerminalPlatform::Start() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return std::string(kNotTerminal);

  // No locale is set: the cells go out as UTF-8 and the input is read as
  // UTF-8 by our own code, and the editor reads numbers with a decimal point.
  const char* term = std::getenv("TERM");
  terminal_ = terminfo::Description::Load(term ? term : "");
  if (!terminal_ || term == nullptr || *term == '\0')
    return std::string("quarlo: unknown terminal type \"") + (term ? term : "") + "\" (set TERM)";
  if (!terminal_->Has("cup"))
    return std::string("quarlo: terminal type \"") + term + "\" cannot place the cursor";

  const char* journal = std::getenv("QUARLO_JOURNAL");
  journalPlaces_.on = !(journal && std::string_view(journal) == "off");
  journalPlaces_.stateDirectory = journal_files::StateDirectory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  if (const char* pause = std::getenv("QUARLO_JOURNAL_TEST_PAUSE_MS")) journalPlaces_.testPauseMs = std::atoi(pause);

  if (tcgetattr(STDIN_FILENO, &g_shellModes) == 0) {
    g_haveShellModes = true;
    eraseCharacter_ = g_shellModes.c_cc[VERASE];
  }
  if (g_wakePipe[0] < 0 && pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return std::string("quarlo: cannot create a pipe: ") + std::strerror(errno);
  if (g_outFd == STDOUT_FILENO) g_outFd = OpenNonBlockingOutput();
  InstallSignalHandlers();

  fixedRows_ = host::ScreenRowsSetting(std::getenv("QUARLO_ROWS"));
  ReadTerminalSize();
  presenter_.emplace(*terminal_, terminalRows_, terminalColumns_,
                     ColourModeFor(*terminal_, std::getenv("COLORTERM"),
                                   colours::PaletteNamed(std::getenv("QUARLO_COLOURS"))));
  ChangeHeight(WantedRows());
  // The key table is built when the first bytes come in, so that building
  // it does not hold up the first screen.
  surroundings_ = modes::SurroundingsOf(std::getenv("XTERM_VERSION"), std::getenv("TMUX"), std::getenv("STY"),
                                        std::getenv("QUARLO_MOUSE"));
  modes_ = modes::ModesAtStart(surroundings_);
  modesAsked_ = surroundings_.xterm;
  bell_ = terminal_->String("bel");
  cursorColourKind_ = cursor_colour::KindFor(*terminal_, term);

  rawModes_ = g_shellModes;
  cfmakeraw(&rawModes_);
  char leds = 0;
  onConsole_ = ioctl(STDIN_FILENO, KDGKBLED, &leds) == 0;
  if (onConsole_ && g_consoleLocks < 0) g_consoleLocks = static_cast<unsigned char>(leds);

  PrepareSignalRestore();
  EnterModes(modes::QuestionBeforeModes(surroundings_, *terminal_));
  g_terminal = this;
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(StopTerminal);
    atExitRegistered = true;
  }
  AskTerminal();
  return std::nullopt;
}

// A question to go out before the modes change is sent once the tty no
// longer echoes, so that the answer never shows, and in the alternate
// screen, which the first screen covers.
void TerminalPlatform::EnterModes(const std::string& firstQuery) {
  if (g_haveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &rawModes_);
  g_active = 1;
  std::string out = terminal_->String("smcup") + terminal_->String("smkx") + firstQuery + modes::SwitchOn(modes_);
  if (kitty_) out += "\x1b[>" + std::to_string(kKittyFlags) + "u";
  WriteAll(out);
}

// The questions of terminal_modes.h. The first screen does not wait for
// the answers: they are dealt with as they come, among the keys.
void TerminalPlatform::AskTerminal() { WriteAll(modes::FirstQuestions(surroundings_, *terminal_)); }

void TerminalPlatform::Handle(const keys::Decoded& d) {
  switch (d.kind) {
    case keys::Decoded::Kind::kInput:
      waiting_.push_back(d.input);
      break;
    case keys::Decoded::Kind::kLocks:
      if (!kitty_) break;
      kittyLocks_ = true;
      keyboardFlags_ = static_cast<std::uint8_t>((keyboardFlags_ & ~(kCapsLockFlag | kNumLockFlag)) |
                                                 (d.capsLock ? kCapsLockFlag : 0) | (d.numLock ? kNumLockFlag : 0));
      break;
    case keys::Decoded::Kind::kKittyFlags:
      if (kitty_) break;
      kitty_ = true;
      decoder_->ReportLocks(true);
      WriteAll("\x1b[>" + std::to_string(kKittyFlags) + "u");
      PrepareSignalRestore();
      break;
    case keys::Decoded::Kind::kMode:
      if (d.mode == 2026 && (d.value == 1 || d.value == 2)) presenter_->SetSynchronized(true);
      if (d.mode == 1036 && (d.value == 1 || d.value == 3) && !keepMeta_) {
        keepMeta_ = true;  // set (or for good) before QUARLO set it
        PrepareSignalRestore();
      }
      if (d.mode == 1036 && d.value == 2 && !modes_.metaSendsEscape) {
        modes_.metaSendsEscape = true;  // known to the terminal, and off
        WriteAll(modes::kMetaSendsEscapeOn);
        PrepareSignalRestore();
      }
      break;
    case keys::Decoded::Kind::kDeviceAttributes:
      // The end of a round of answers: a terminal that reads DECRQM is asked.
      // The first screen is out by now, and a terminal that only claims to
      // read it (zutty says VT420) prints a "p" on it: the screen is drawn
      // anew after the questions.
      if (!modesAsked_ && modes::ReadsModeQueries(d.value, kitty_)) {
        modesAsked_ = true;
        WriteAll(modes::SecondQuestions(*terminal_));
        presenter_->Forget();
      }
      break;
  }
}

// What leaves the terminal as the shell had it.
std::string TerminalPlatform::Restore() const {
  std::string out = presenter_->Restore();
  out += cursor_colour::Reset(cursorColourKind_, *terminal_);
  if (kitty_) out += "\x1b[<u";
  out += modes::SwitchOff(modes_, keepMeta_);
  out += terminal_->String("rmkx");
  out += terminal_->String("rmcup");
  return out;
}

void TerminalPlatform::PrepareSignalRestore() {
  const std::string restore = Restore();
  if (restore.size() >= sizeof g_restoreSequence) return;
  g_restoreLength = 0;
  std::memcpy(g_restoreSequence, restore.data(), restore.size());
  g_restoreLength = restore.size();
}

void TerminalPlatform::Stop() {
  if (!g_active) return;
  g_active = 0;
  WriteAll(Restore());
  // Ending with a terminal that does not read: its output never drains.
  if (g_haveShellModes) tcsetattr(STDIN_FILENO, g_endRequested ? TCSANOW : TCSADRAIN, &g_shellModes);
  RestoreConsoleLocks();
  shownCursorColour_.clear();
}

void TerminalPlatform::Resume() {
  EnterModes();
  presenter_->Forget();
  shownCursorColour_.clear();
  Flush();
}

// After a stop the terminal is taken back as after a program run, all of
// it: what the shell left (its modes, its screen) is not known.
void TerminalPlatform::ResumeIfContinued() {
  if (!g_continued) return;
  g_continued = 0;
  g_resizePending = 1;  // a resize while stopped was not seen
  if (g_active) Stop();
  Resume();
}

// ---- Output.

void TerminalPlatform::ReadTerminalSize() {
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    terminalRows_ = ws.ws_row;
    terminalColumns_ = ws.ws_col;
  }
}

// The editor draws the new rows (or gives up the lost ones) before the
// next update shows them.
void TerminalPlatform::HandleResize() {
  g_resizePending = 0;
  ReadTerminalSize();
  presenter_->Resize(terminalRows_, terminalColumns_);
  ChangeHeight(WantedRows());
  PrepareSignalRestore();
}

void TerminalPlatform::Flush() {
  ResumeIfContinued();
  if (!g_active) return;
  if (g_resizePending) HandleResize();
  Frame frame;
  frame.cells = cells_.data();
  frame.rows = ScreenRows();
  frame.cursorRow = cursorRow_;
  frame.cursorColumn = cursorColumn_;
  frame.cursorVisible = cursorVisible_;
  // Scan lines reaching the bottom of a 14-line cell are a block (prompts,
  // the line-input field), shorter ones the editing underline.
  frame.blockCursor = cursorEnd_ >= 13;
  std::string out = presenter_->Update(frame);
  // Set once the editor has named its text colours.
  if (cursorColour_ != shownCursorColour_ && !TooSmall()) {
    out += cursor_colour::Set(cursorColourKind_, *terminal_, cursorColour_);
    shownCursorColour_ = cursorColour_;
  }
  if (!out.empty()) WriteAll(out);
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
  if (onConsole_) {
    ReadLockKeys();
    return keyboardFlags_;
  }
  // The kitty protocol reports the locks with each key.
  if (kittyLocks_) return keyboardFlags_;
  return keyboardFlags_ & ~(kCapsLockFlag | kNumLockFlag);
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

// ---- Input.

[[noreturn]] void EndOfInput() {
  g_ending = 1;
  throw InputClosed{};
}

void TerminalPlatform::CheckHangup() {
  if (g_endRequested) EndOfInput();
}

// Reads what the terminal has sent into the decoder; false at the end of
// the input (the terminal went away).
bool TerminalPlatform::ReadAvailable() {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      if (!decoder_) decoder_.emplace(keys::BuildKeyTable(*terminal_, eraseCharacter_));
      decoder_->Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      lastByte_ = std::chrono::steady_clock::now();
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

// tmux's answer, once it is all there, as a notice among the input events.
void TerminalPlatform::TakeTmuxAnswer() {
  const std::optional<std::string> advice = tmuxQuery_->Read();
  if (!advice) return;
  tmuxQuery_.reset();
  if (!advice->empty()) waiting_.push_back({InputEvent::Kind::kNotice, "", *advice, {}});
}

// Once the first screen is out: tmux is asked; under GNU screen started in
// an xterm (whose XTERM_VERSION screen passes on) the Alt advice is given.
void TerminalPlatform::StartAdvice() {
  advised_ = true;
  tmuxQuery_ = tmux::Query::Start(std::getenv("TMUX"));
  const char* xterm = std::getenv("XTERM_VERSION");
  if (surroundings_.multiplexer == modes::Multiplexer::kScreen && xterm != nullptr && *xterm != '\0')
    waiting_.push_back({InputEvent::Kind::kNotice, "", tmux::AdviceForAltUnder("screen"), {}});
}

TerminalPlatform::Event TerminalPlatform::WaitForEvent(int timeoutMs) {
  struct pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0}, {g_wakePipe[0], POLLIN, 0},
                          {tmuxQuery_ ? tmuxQuery_->fd() : -1, POLLIN, 0}};
  const int ready = poll(fds, 3, timeoutMs);
  if (ready < 0) return errno == EINTR ? Event::kSignal : Event::kClosed;
  if (ready == 0) return Event::kTimeout;
  if (fds[1].revents != 0) {
    char drain[64];
    while (read(g_wakePipe[0], drain, sizeof drain) > 0) {
    }
    return Event::kSignal;
  }
  if (fds[2].revents != 0) {
    TakeTmuxAnswer();
    if (fds[0].revents == 0) return Event::kInput;
  }
  if (fds[0].revents & (POLLERR | POLLNVAL)) return Event::kClosed;
  return ReadAvailable() ? Event::kInput : Event::kClosed;
}

// What the decoder has complete, answers and lock reports dealt with.
std::optional<InputEvent> TerminalPlatform::TakeEvent() {
  while (waiting_.empty()) {
    if (!decoder_) return std::nullopt;  // nothing has come in yet
    auto d = decoder_->Next(MillisecondsSince(lastByte_));
    if (!d) return std::nullopt;
    Handle(*d);
  }
  InputEvent e = std::move(waiting_.front());
  waiting_.pop_front();
  if (e.kind == InputEvent::Kind::kKey && e.key == keys::kInsert) ToggleInsertFlag();  // as the BIOS does
  return e;
}

std::optional<InputEvent> TerminalPlatform::ReadEvent(ReadMode mode,
                                                     std::optional<std::chrono::steady_clock::time_point> deadline) {
  ResumeIfContinued();
  if (!g_active) EndOfInput();
  for (;;) {
    CheckHangup();
    Flush();
    if (!advised_) StartAdvice();
    if (!heldNotices_.empty() && !TooSmall()) {
      InputEvent notice = std::move(heldNotices_.front());
      heldNotices_.pop_front();
      return notice;
    }
    if (mode == ReadMode::kNow) {
      struct pollfd p = {STDIN_FILENO, POLLIN, 0};
      if (poll(&p, 1, 0) > 0 && !ReadAvailable()) EndOfInput();
    }
    if (auto event = TakeEvent()) {
      // Typed blind: dropped until the screen fits again; a notice waits.
      if (TooSmall()) {
        if (event->kind == InputEvent::Kind::kNotice) heldNotices_.push_back(std::move(*event));
        continue;
      }
      return event;
    }
    int timeout = decoder_ ? decoder_->MillisecondsToWait(MillisecondsSince(lastByte_)) : -1;
    // Even the read that never waits waits while the screen does not fit
    // (a print run stops where it is until the user can see it again), and
    // for the rest of a sequence begun (an Esc typed stays an Esc).
    if (mode == ReadMode::kNow && !TooSmall() && timeout < 0) return std::nullopt;
    // On the Linux console the lock keys change without any input.
    if (timeout < 0 && onConsole_ && !TooSmall()) timeout = 100;
    // A tmux query past its deadline is ended at the next wake.
    if (const int left = tmuxQuery_ ? tmuxQuery_->MillisecondsLeft() : -1; left >= 0 && (timeout < 0 || left < timeout))
      timeout = left;
    if (tmuxQuery_ && tmuxQuery_->MillisecondsLeft() == 0) TakeTmuxAnswer();
    if (deadline && !TooSmall()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 && !(decoder_ && decoder_->Holding())) return std::nullopt;
      const int wait = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
      timeout = timeout < 0 ? wait : std::min(timeout, wait);
    }
    switch (WaitForEvent(timeout)) {
      case Event::kClosed: EndOfInput();
      case Event::kInput: break;
      case Event::kSignal:
      case Event::kTimeout:
        CheckHangup();
        if (mode == ReadMode::kPoll && !TooSmall() && !g_resizePending && !(decoder_ && decoder_->Holding())) return std::nullopt;
        break;
    }
  }
}

// The key reads see keys only: a paste is text, never keys (a "y" in it
// answers no question), and a mouse report is no key either.
std::string TerminalPlatform::KeyOf(ReadMode mode) {
  for (;;) {
    auto event = ReadEvent(mode);
    if (!event) return "";
    if (event->kind == InputEvent::Kind::kKey) return event->key;
    if (mode != ReadMode::kWait) return "";
  }
}

InputEvent TerminalPlatform::WaitEvent() {
  for (;;)
    if (auto event = ReadEvent(ReadMode::kWait)) return *event;
}

std::optional<InputEvent> TerminalPlatform::PollEvent() { return ReadEvent(ReadMode::kPoll); }

std::optional<InputEvent> TerminalPlatform::PollEventWithin(int maxWaitMs) {
  if (maxWaitMs < 0) return PollEvent();
  return ReadEvent(ReadMode::kPoll, std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWaitMs));
}

void TerminalPlatform::DiscardPendingKeys() {
  if (!g_active) return;
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, 0) > 0) ReadAvailable();
  while (TakeEvent()) {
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
  tmuxQuery_.reset();  // not left to the program as a child of its own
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
    terminal->Stop();
    std::fprintf(stderr, "%s\n", error->c_str());
    return nullptr;
  }
  return terminal;
}

void StopTerminal() {
  if (g_terminal != nullptr) g_terminal->Stop();
}

void SayAtEnd(const std::string& line) {
  const std::string text = line + "\n";
  const char* tty = g_endRequested && isatty(STDERR_FILENO) ? ttyname(STDERR_FILENO) : nullptr;
  if (tty == nullptr) {
    std::fputs(text.c_str(), stderr);
    return;
  }
  const UniqueFd fd(open(tty, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  [[maybe_unused]] const ssize_t written = write(fd ? fd.get() : STDERR_FILENO, text.data(), text.size());
}

}  // namespace platform
