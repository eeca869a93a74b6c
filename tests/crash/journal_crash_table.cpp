// The crash table: QUARLO on a pseudo-terminal, typed at a steady rate,
// killed with SIGKILL at random moments (and while it writes its journal,
// which the test pause of the journal writer holds open), again and again.
// After every kill the journal on disk must be a whole letter, the letter
// as it was at a moment no more than a second (and the time a write takes)
// before the kill; QUARLO is started again on it, Y recovers it, and the
// typing goes on from there. Several lanes run side by side, each in a
// directory of its own, for a bounded time.
//
//   journal_crash_table QUARLO [SECONDS] [LANES]

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "editor/files/journal.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPauseMs = 15;        // the journal writer's test pause, twice per write
constexpr int kKeyIntervalMs = 6;   // the steady rate of typing
// What a kill may lose beyond the promised second: the write under way
// (its two test pauses and the syncs) and the editor's reading of the keys.
constexpr int kSlackMs = 2 * kPauseMs + 120;

std::string g_quarlo;
std::mutex g_printing;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The text typed: words, a line break after about 45 characters; lines end
// without a blank, so a line's text is what was typed on it.
std::string MakeScript(std::mt19937& random, std::size_t length) {
  std::string script;
  std::size_t lineLength = 0;
  while (script.size() < length) {
    const int word = 2 + static_cast<int>(random() % 6);
    for (int i = 0; i < word; ++i) script += static_cast<char>('a' + random() % 26);
    lineLength += word;
    if (lineLength > 45) {
      script += '\r';
      lineLength = 0;
    } else {
      script += ' ';
      ++lineLength;
    }
  }
  return script;
}

// The letter after the first k keys of the script, as trimmed lines joined
// by "\n", and where the cursor is (line, column).
struct Typed {
  std::string text;
  int line = 1;
  int column = 0;
};
Typed AfterKeys(const std::string& script, std::size_t k) {
  Typed typed;
  std::string line;
  auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  for (std::size_t i = 0; i < k; ++i) {
    if (script[i] == '\r') {
      typed.text += trimmed(line) + "\n";
      line.clear();
      ++typed.line;
    } else {
      line += script[i];
    }
  }
  typed.text += trimmed(line);
  typed.column = static_cast<int>(line.size());
  while (!typed.text.empty() && typed.text.back() == '\n') typed.text.pop_back();
  return typed;
}

std::string LetterText(const quarlo::Letter& letter) {
  std::string text;
  const int last = quarlo::LastUsedLine(letter);
  for (int n = 1; n <= last; ++n) text += quarlo::TrimTrailingBlanks(letter[n]) + (n < last ? "\n" : "");
  return text;
}

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string output;
};

void Drain(Child& c, int waitMs) {
  struct pollfd p = {c.master, POLLIN, 0};
  while (poll(&p, 1, waitMs) > 0) {
    char buffer[65536];
    const ssize_t n = read(c.master, buffer, sizeof buffer);
    if (n <= 0) return;
    c.output.append(buffer, static_cast<std::size_t>(n));
    waitMs = 0;
  }
}

// Waits until the output since `from` holds one of the texts; its index, or -1.
int WaitFor(Child& c, std::size_t from, const std::vector<std::string>& texts, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < deadline) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (c.output.find(texts[i], from) != std::string::npos) return static_cast<int>(i);
    Drain(c, 5);
  }
  return -1;
}

Child Start(const fs::path& dir, const std::string& letter) {
  Child c;
  struct winsize ws = {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
  if (c.pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    setenv("TERM", "xterm-256color", 1);
    setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    setenv("QUARLO_JOURNAL_TEST_PAUSE_MS", std::to_string(kPauseMs).c_str(), 1);
    unsetenv("TMUX");
    execl(g_quarlo.c_str(), "quarlo", letter.c_str(), static_cast<char*>(nullptr));
    _exit(121);
  }
  fcntl(c.master, F_SETFL, O_NONBLOCK);
  return c;
}

void Kill(Child& c) {
  kill(c.pid, SIGKILL);
  waitpid(c.pid, nullptr, 0);
  close(c.master);
}

void Send(Child& c, const std::string& bytes) {
  if (write(c.master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
  }
}

struct LaneResult {
  int kills = 0;
  int killsInWrite = 0;  // the journal's temporary file was there at the kill
  int recovered = 0;     // restarts that asked and were answered Y
  int keys = 0;
  std::string failure;
};

LaneResult RunLane(int lane, double seconds) {
  LaneResult result;
  std::mt19937 random(1234 + lane);
  char pattern[] = "/tmp/quarlo-crash-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  int segment = 0;
  std::string letter, script;
  std::size_t pos = 0;  // keys of the script in the letter that QUARLO starts on
  auto fail = [&](const std::string& why) {
    result.failure = "lane " + std::to_string(lane) + ", kill " + std::to_string(result.kills) + ": " + why;
  };
  auto newSegment = [&] {
    letter = "L" + std::to_string(++segment) + ".TXT";
    std::ofstream(dir / letter) << "\r\n";
    script = MakeScript(random, 6000);
    pos = 0;
  };
  newSegment();

  while (Clock::now() < end && result.failure.empty()) {
    Child c = Start(dir, letter);
    const int first = WaitFor(c, 0, {"Recover it (Y/N)?", "Esc: back to the letter"}, 5000);
    if (first < 0) {
      fail("QUARLO did not come up: " + c.output.substr(0, 300));
      Kill(c);
      break;
    }
    if (first == 0) {
      if (pos == 0) fail("a recovery question with nothing to recover");
      ++result.recovered;
      const std::size_t from = c.output.size();
      Send(c, "y");
      if (WaitFor(c, from, {"Esc: back to the letter"}, 5000) < 0) fail("no menu after Y");
    } else if (pos != 0) {
      fail("no recovery question, with a journal on disk");
    }
    const std::size_t from = c.output.size();
    Send(c, "\x1b");
    if (WaitFor(c, from, {"Line#="}, 5000) < 0) fail("no letter after Esc");

    // Type at a steady rate, with a pause now and then, until the kill.
    const bool inWrite = random() % 4 == 0;
    const double killAfter = random() % 10 == 0 ? 1000 + random() % 700 : 5 + random() % 400;
    // A temporary file a kill left is the next write's to remove; it goes
    // now, so that one there at the kill is this run's.
    const fs::path temporary = dir / ("." + letter + ".qj.tmp");
    fs::remove(temporary);
    std::vector<Clock::time_point> sent;  // send time of key pos + i
    const auto typingStart = Clock::now();
    auto next = typingStart;
    while (result.failure.empty()) {
      const auto now = Clock::now();
      if (!inWrite && Ms(now - typingStart) >= killAfter) break;
      if (inWrite && fs::exists(temporary)) break;
      if (inWrite && Ms(now - typingStart) > 3000) break;
      if (now >= next && pos + sent.size() < script.size()) {
        const char key = script[pos + sent.size()];
        Send(c, std::string(1, key));
        sent.push_back(now);
        next = now + std::chrono::milliseconds(kKeyIntervalMs);
        if (key == ' ' && random() % 12 == 0) next += std::chrono::milliseconds(320 + random() % 200);
      }
      Drain(c, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const auto killedAt = Clock::now();
    const bool tempThere = fs::exists(temporary);
    Kill(c);
    ++result.kills;
    result.killsInWrite += tempThere;
    result.keys += static_cast<int>(sent.size());
    if (!result.failure.empty()) break;

    // The journal: whole, and the letter as it was no more than a second
    // (and a write's time) before the kill.
    std::ifstream in(dir / ("." + letter + ".qj"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::size_t recovered = 0;
    if (bytes.empty()) {
      recovered = 0;
      if (pos != 0) {
        fail("the journal is gone");
        break;
      }
    } else {
      const auto record = quarlo::ReadJournalBytes(bytes);
      if (!record) {
        fail("the journal is not a whole letter (" + std::to_string(bytes.size()) + " bytes)");
        break;
      }
      const std::string text = LetterText(record->text);
      bool found = false;
      for (std::size_t k = pos + sent.size() + 1; k-- > pos;) {
        const Typed typed = AfterKeys(script, k);
        if (typed.text != text || typed.line != record->line || typed.column != record->column) continue;
        found = true;
        recovered = k;
        break;
      }
      if (!found) {
        fail("the journal holds a letter that was never typed: [" + text.substr(0, 200) + "]");
        break;
      }
    }
    // The letter of `recovered` keys lasted until the next key was sent.
    const std::size_t nextKey = recovered - pos;
    const auto lastedUntil = nextKey < sent.size() ? sent[nextKey] : killedAt;
    const double age = Ms(killedAt - lastedUntil);
    if (age > 1000 + kSlackMs) {
      fail("the journal was " + std::to_string(static_cast<int>(age)) + " ms behind at the kill");
      break;
    }
    pos = recovered;
    if (std::count(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(pos), '\r') > 200) newSegment();
    // Nothing damaged was ever put aside.
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().find(".qj.bad") != std::string::npos) fail("a damaged journal was found");
  }
  fs::remove_all(dir);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s QUARLO [SECONDS] [LANES]\n", argv[0]);
    return 2;
  }
  g_quarlo = argv[1];
  const double seconds = argc > 2 ? std::atof(argv[2]) : 40;
  const int lanes = argc > 3 ? std::atoi(argv[3]) : 4;
  signal(SIGPIPE, SIG_IGN);
  std::vector<LaneResult> results(static_cast<std::size_t>(lanes));
  std::vector<std::thread> threads;
  for (int lane = 0; lane < lanes; ++lane)
    threads.emplace_back([&, lane] { results[static_cast<std::size_t>(lane)] = RunLane(lane, seconds); });
  for (auto& t : threads) t.join();
  LaneResult total;
  for (const LaneResult& r : results) {
    total.kills += r.kills;
    total.killsInWrite += r.killsInWrite;
    total.recovered += r.recovered;
    total.keys += r.keys;
    if (!r.failure.empty()) std::fprintf(stderr, "FAIL %s\n", r.failure.c_str());
    if (!r.failure.empty() && total.failure.empty()) total.failure = r.failure;
  }
  std::printf("%d kills (%d during a journal write), %d recoveries answered Y, %d keys typed\n", total.kills,
              total.killsInWrite, total.recovered, total.keys);
  if (!total.failure.empty()) return 1;
  if (total.kills < 200 || total.killsInWrite == 0) {
    std::fprintf(stderr, "FAIL: too few kills to tell\n");
    return 1;
  }
  return 0;
}
