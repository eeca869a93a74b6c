// Print runs on real pipes, FIFOs and commands: nothing waits unwatched, a
// stop ends the command's whole process group, and a failing command's first
// error line comes back with the error.

#include "tests/unit/host_error_of.h"
#include "platform/printer_pipe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::HostError;
using platform::testing::ErrorOf;

class PrinterPipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quarlo-printer-test.XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The pid a command wrote to the file "pid" (0 until it has).
  pid_t CommandPid() const {
    for (int i = 0; i < 200; ++i) {
      const std::string text = Read("pid");
      if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  std::string dir_;
};

// The processes of a process group that still run (a killed one may stay a
// zombie until someone reaps it).
int LiveMembersOfGroup(pid_t group) {
  int live = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto afterName = line.rfind(')');
    if (afterName == std::string::npos) continue;
    std::istringstream fields(line.substr(afterName + 2));
    char state = 0;
    long parent = 0, pgrp = 0;
    fields >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z' && state != 'X') ++live;
  }
  return live;
}


struct WaitingCase {
  const char* name;
  const char* command;  // writes its shell's pid to "pid", then makes the run wait
  std::size_t bytes;    // the size of the run written
};

class WaitingCommandTest : public PrinterPipeTest, public ::testing::WithParamInterface<WaitingCase> {};

TEST_P(WaitingCommandTest, AStopEndsTheCommandsGroupWithThePrinterError) {
  const WaitingCase& c = GetParam();
  int asked = 0;
  const auto started = std::chrono::steady_clock::now();
  const HostError error = ErrorOf([&] {
    auto run = platform::printer::OpenCommand(
        "echo $$ > '" + Path("pid") + "'; " + c.command, [&] { return ++asked == 3; });
    const std::string bytes(c.bytes, 'x');
    run->Write(bytes.data(), bytes.size());
    run->Commit();
  });
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(error.code, 25);
  EXPECT_EQ(asked, 3);
  EXPECT_LT(took, std::chrono::seconds(5));
  const pid_t shell = CommandPid();
  ASSERT_GT(shell, 0);
  // The whole group goes, "sleep" too (a killed process takes a moment to die).
  int live = LiveMembersOfGroup(shell);
  for (int i = 0; i < 200 && live > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    live = LiveMembersOfGroup(shell);
  }
  EXPECT_EQ(live, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WaitingCommandTest,
    ::testing::Values(WaitingCase{"ReadsNothingOfALongRun", "sleep 30", 1 << 20},
                      WaitingCase{"TakesTheRunButDoesNotEnd", "cat >/dev/null; sleep 30", 100},
                      WaitingCase{"NeverStopsWritingErrors", "cat >/dev/null; yes error >&2", 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterPipeTest, AQuickCommandIsNotAsked) {
  int asked = 0;
  auto run = platform::printer::OpenCommand("cat > '" + Path("out") + "'", [&] { return ++asked > 0; });
  run->Write("page\f", 5);
  run->Commit();
  EXPECT_EQ(Read("out"), "page\f");
  EXPECT_EQ(asked, 0);
}

TEST_F(PrinterPipeTest, AFailingCommandGivesItsFirstErrorLine) {
  const HostError error = ErrorOf([&] {
    auto run = platform::printer::OpenCommand(
        "cat >/dev/null; printf '\\nlp: unknown printer \"x\"\\t\\303\\251\\342\\202\\254\\nmore\\n' >&2; exit 1",
        nullptr);
    run->Write("x", 1);
    run->Commit();
  });
  EXPECT_EQ(error.code, 25);
  // Code page 437 for the screen: é is 82h, what it lacks (the euro) is "?".
  EXPECT_EQ(error.message, "lp: unknown printer \"x\" \x82?");
}

TEST_F(PrinterPipeTest, ACommandThatEndsAtOnceReportsWhyOnTheWrite) {
  const HostError error = ErrorOf([&] {
    auto run = platform::printer::OpenCommand("echo 'no such queue' >&2; exit 2", nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string page(1 << 20, 'x');
    run->Write(page.data(), page.size());
  });
  EXPECT_EQ(error.code, 25);
  EXPECT_EQ(error.message, "no such queue");
}

TEST_F(PrinterPipeTest, ARunGivenUpEndsItsCommand) {
  {
    auto run = platform::printer::OpenCommand("echo $$ > '" + Path("pid") + "'; exec sleep 30", nullptr);
    run->Write("x", 1);
    ASSERT_GT(CommandPid(), 0);
  }  // destroyed without Commit, as when a failure passes
  EXPECT_NE(kill(CommandPid(), 0), 0);
}

TEST_F(PrinterPipeTest, AFifoNeedsAReaderAndOtherKindsAreRefused) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { platform::printer::OpenDevice(Path("fifo"), nullptr); }).code, 68);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  fs::create_directory(Path("dir"));
  EXPECT_EQ(ErrorOf([&] { platform::printer::OpenDevice(Path("dir"), nullptr); }).code, 68);

  // With a spooler reading it, the FIFO takes the run.
  std::string received;
  std::thread spooler([&] {
    std::ifstream in(Path("fifo"), std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), {});
  });
  std::unique_ptr<platform::File> run;
  for (int i = 0; i < 500 && !run; ++i) {
    try {
      run = platform::printer::OpenDevice(Path("fifo"), nullptr);
    } catch (const HostError&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the reader is not there yet
    }
  }
  ASSERT_TRUE(run);
  run->Write("spooled", 7);
  run->Commit();
  spooler.join();
  EXPECT_EQ(received, "spooled");
}

}  // namespace
