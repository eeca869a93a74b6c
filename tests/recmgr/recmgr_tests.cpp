// KLOSBEND against the resident record manager stand-in, both run as real
// processes on a socket in a private temporary directory, and the stand-in's
// behaviour towards callers that are broken, silent or not this user.

#include <gtest/gtest.h>
#include <atomic>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/recmgr/recmgr_call.h"
#include "platform/recmgr/recmgr_socket.h"
#include "platform/recmgr/recmgr_wire.h"
#include "platform/recmgr/stale_socket.h"

// The process's own environment block, a null-terminated array of NAME=value strings, which
// Environment() copies and filters for the programs under test.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Printed by KLOSBEND before any outcome, so each expected output below starts with it.
const std::string kBanner = "Unloading Btrieve Record Manager\n";

// What RunProgram brings back. exitStatus stays -1 if the pipes could not be made; otherwise it is
// the exit code, or 128 plus the signal number, so a program killed at the deadline gives 137.
struct Result {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// This process's environment without the record manager settings, plus the
// given "NAME=value" entries.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // Finding the name at position 0 is a prefix test, and the "=" keeps longer names that merely
    // begin alike. Both settings go, so a socket configured for the user running the tests can't
    // be reached by accident; a test adds back the one it needs.
    if (text.rfind("RECMGR_SOCKET=", 0) == 0 || text.rfind("XDG_RUNTIME_DIR=", 0) == 0) continue;
    env.push_back(text);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Runs a program with stdout and stderr on pipes; kills it after 10 s.
Result RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  // The arrays are filled before fork, so the child only has to call execve. They point into args
  // and env, which outlive the call; execve takes non-const pointers, hence the casts.
  std::vector<char*> argv, envp;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  for (const auto& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  int outPipe[2], errPipe[2];
  // Close-on-exec keeps the raw pipe ends out of the new program. The copies dup2 makes on
  // descriptors 1 and 2 don't carry the flag, so those stay open across execve.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    // Reached only if execve failed. _exit skips the exit handlers and buffered output copied from
    // the test process, and 127 is the shell's code for a command that can't be run.
    _exit(127);
  }
  // The parent has to give up its own write ends, otherwise read would never see end of file. End
  // of file also needs every descendant that inherited stdout or stderr to let go of it, so a
  // resident process holding on to them would keep the loop below going until the deadline.
  close(outPipe[1]);
  close(errPipe[1]);

  Result result;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  // Counts the pipes not yet at end of file. Both are read in one loop, because a child blocked on
  // a full stderr pipe would never finish its stdout.
  int open = 2;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (open > 0 && std::chrono::steady_clock::now() < deadline) {
    // The 100 ms limit makes the loop look at the deadline again even when the child prints
    // nothing.
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        // poll ignores a negative descriptor, so the finished pipe drops out while the other is
        // still read.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  // A pipe still open here means the deadline passed. The child has not been waited for yet, so
  // its pid can't have been reused and the signal can't hit another process.
  if (open > 0) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// A file that can't be opened reads as an empty string. The tests use this: with no call logged,
// the log may not even exist, and it still compares equal to "".
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Leaves a socket file at path with nothing listening on it.
void MakeStaleSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing the descriptor doesn't remove the file that bind made, so a later connect finds a
  // socket that refuses it.
  close(fd);
}

namespace wire = recmgr::wire;

// A connection to the stand-in that sends nothing by itself. A full queue
// is waited on for 2 s only, so a stand-in that takes no callers fails the
// test instead of hanging it.
wire::Descriptor ConnectRaw(const std::string& path) {
  return wire::Connect(path, std::chrono::steady_clock::now() + 2s);
}

std::string Text(const std::vector<unsigned char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A view, not a copy: the string must outlive the span.
std::span<const unsigned char> Bytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// A whole request as KLOSBEND sends it.
std::string Request(int16_t operation) {
  wire::Request request;
  request.operation = operation;
  // Only the length is announced; no data bytes are added, so the request is header and tail
  // alone: 142 + 130 = 272 bytes.
  request.dataLength = 2560;
  return Text(wire::Encode(request));
}

// The header of a request that announces dataBytes data bytes.
std::string RequestHeader(int16_t operation, uint16_t dataBytes, uint16_t version = 1) {
  std::string header = Request(operation).substr(0, wire::request::kHeaderSize);
  auto* at = reinterpret_cast<unsigned char*>(header.data());
  wire::Put16(at + wire::kVersionAt, version);
  wire::Put16(at + wire::request::kDataCount, dataBytes);
  return header;
}

// True while the peer has neither sent anything nor closed.
bool Quiet(int fd) {
  pollfd waitFor{fd, POLLIN, 0};
  // A zero timeout asks without waiting. A closed connection also makes poll report an event, so
  // one test covers both data and closing.
  return poll(&waitFor, 1, 0) == 0;
}

// Whatever the peer sends before it closes, waiting at most `limit`.
std::string ReadUntilClosed(int fd, std::chrono::milliseconds limit, bool& closed) {
  std::string got;
  closed = false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd waitFor{fd, POLLIN, 0};
    if (poll(&waitFor, 1, 50) <= 0) continue;
    char buffer[512];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      closed = true;
      break;
    }
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// Gives each test its own directory, socket path and call log, and sees to it that no resident
// process outlives the test. Processes started through StartRecmgr are tracked in started_ until
// Exited has reaped them.
class RecordManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stand-in's resident process is reparented to this process when its
    // starter exits, so the test can reap it and see how it ended.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/recmgr-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    socket_ = dir_ + "/socket";
    log_ = dir_ + "/calls.log";
    // For RecordManagerCall, which runs inside the test process and is given no path. Child
    // programs get the same setting through Env() instead.
    setenv("RECMGR_SOCKET", socket_.c_str(), 1);
  }

  void TearDown() override {
    // Loops over a copy, because Exited erases reaped pids from started_. The processes are ended
    // before the directory is removed, so none is left using files in it; SIGKILL follows only if
    // SIGTERM has had no effect for 2 s.
    for (pid_t pid : std::vector<pid_t>(started_)) {
      if (!Exited(pid, 0ms)) {
        kill(pid, SIGTERM);
        if (!Exited(pid, 2s)) {
          kill(pid, SIGKILL);
          waitpid(pid, nullptr, 0);
        }
      }
    }
    unsetenv("RECMGR_SOCKET");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::vector<std::string> Env() const { return Environment({"RECMGR_SOCKET=" + socket_}); }

  // Starts the stand-in (it returns once resident) and returns its pid.
  pid_t StartRecmgr(std::vector<std::string> options = {}) {
    std::vector<std::string> args = {RECMGR_PATH, "--log", log_};
    args.insert(args.end(), options.begin(), options.end());
    const Result result = RunProgram(args, Env());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const auto at = result.out.find("pid ");
    EXPECT_NE(at, std::string::npos) << result.out;
    if (at == std::string::npos) return -1;
    const pid_t pid = std::stoi(result.out.substr(at + 4));
    started_.push_back(pid);
    return pid;
  }

  // KLOSBEND is expected to exit with 0 and a silent stderr whatever happened, so the outcome can
  // be read only from the text returned here.
  std::string Klosbend(const std::vector<std::string>& env) {
    const Result result = RunProgram({KLOSBEND_PATH}, env);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    return result.out;
  }
  std::string Klosbend() { return Klosbend(Env()); }

  // True when the process has exited within `wait` (and then it is reaped).
  bool Exited(pid_t pid, std::chrono::milliseconds wait, int* exitStatus = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The body runs before the deadline is looked at, so a wait of 0 ms still makes one check. A
    // process ended by a signal gives an exitStatus of -1, which no normal exit can produce.
    do {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        if (exitStatus != nullptr) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::erase(started_, pid);  // reaped: its pid may be reused from now on
        return true;
      }
      std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

  std::string dir_, socket_, log_;
  // Resident processes not yet reaped. A pid must leave this list once it is reaped, or TearDown
  // could signal an unrelated process that has since got the same number.
  std::vector<pid_t> started_;
};

// --- the bytes on the wire ------------------------------------------------------

TEST(Wire, RequestPutsEveryFieldAtItsOffsetAndDecodesBack) {
  wire::Request request;
  // The fields get values that differ from one another, so a swapped pair or a shifted offset
  // shows up in the comparisons below.
  request.operation = 28;
  request.status = -2;
  request.positionBlock.fill('p');
  request.dataLength = 300;
  request.data = {'a', 'b', 'c'};
  request.keyBuffer.fill('k');
  request.keyNumber = 7;
  const std::vector<unsigned char> bytes = wire::Encode(request);

  ASSERT_EQ(bytes.size(), 142u + 3 + 130);
  // The expected strings give their length explicitly, because they contain zero bytes at which a
  // plain literal would end.
  EXPECT_EQ(Text(bytes).substr(0, 6), std::string("RMGR\x01\x00", 6));
  // Numbers travel low byte first and negative ones in two's complement: 28 is 1c 00 and -2 is fe
  // ff.
  EXPECT_EQ(Text(bytes).substr(6, 4), std::string("\x1c\x00\xfe\xff", 4));
  EXPECT_EQ(Text(bytes).substr(10, 128), std::string(128, 'p'));
  // The announced length and the count of bytes really sent are separate fields: 300 is 2c 01,
  // while the three bytes "abc" give 03 00.
  EXPECT_EQ(Text(bytes).substr(138, 4), std::string("\x2c\x01\x03\x00", 4));
  EXPECT_EQ(Text(bytes).substr(142, 3), "abc");
  EXPECT_EQ(Text(bytes).substr(145, 128), std::string(128, 'k'));
  EXPECT_EQ(Text(bytes).substr(273), std::string("\x07\x00", 2));

  EXPECT_EQ(wire::RequestSize(bytes), bytes.size());
  const wire::Request back = wire::DecodeRequest(bytes);
  EXPECT_EQ(back.operation, 28);
  EXPECT_EQ(back.status, -2);
  EXPECT_EQ(back.positionBlock, request.positionBlock);
  EXPECT_EQ(back.dataLength, 300);
  EXPECT_EQ(back.data, request.data);
  EXPECT_EQ(back.keyBuffer, request.keyBuffer);
  EXPECT_EQ(back.keyNumber, 7);
}

TEST(Wire, AnswerPutsEveryFieldAtItsOffsetAndDecodesBack) {
  wire::Answer answer;
  answer.status = 3;
  answer.positionBlock.fill('p');
  answer.dataLength = 2560;
  answer.data = {'d', 'e'};
  answer.keyBuffer.fill('k');
  const std::vector<unsigned char> bytes = wire::Encode(answer);

  // An answer has no operation and no key number, so its header is two bytes shorter than a
  // request's and its tail is the 128-byte key buffer alone.
  ASSERT_EQ(bytes.size(), 140u + 2 + 128);
  EXPECT_EQ(Text(bytes).substr(0, 8), std::string("RMGR\x01\x00\x03\x00", 8));
  EXPECT_EQ(Text(bytes).substr(8, 128), std::string(128, 'p'));
  // 2560 is hex 0a00, sent as 00 0a, followed by the count of the two data bytes present.
  EXPECT_EQ(Text(bytes).substr(136, 4), std::string("\x00\x0a\x02\x00", 4));
  EXPECT_EQ(Text(bytes).substr(140, 2), "de");
  EXPECT_EQ(Text(bytes).substr(142), std::string(128, 'k'));

  EXPECT_EQ(wire::AnswerSize(bytes, 2), bytes.size());
  const wire::Answer back = wire::DecodeAnswer(bytes);
  EXPECT_EQ(back.status, 3);
  EXPECT_EQ(back.positionBlock, answer.positionBlock);
  EXPECT_EQ(back.dataLength, 2560);
  EXPECT_EQ(back.data, answer.data);
  EXPECT_EQ(back.keyBuffer, answer.keyBuffer);
}

TEST(Wire, MalformedHeadersHaveNoSize) {
  struct Case {
    const char* name;
    size_t at;  // where the header is spoiled
    std::string bytes;
  };
  const Case cases[] = {
      {"magic", 0, "RMGX"},
      {"version", wire::kVersionAt, std::string("\x02\x00", 2)},
      {"data count over the largest data length", wire::request::kDataCount,
       std::string("\x00\x80", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string header = RequestHeader(28, 0);
    // Each case spoils one field of an otherwise valid header, so a refusal can only come from
    // that field. The data count 00 80 is 32768, one more than a signed 16-bit length can hold.
    header.replace(c.at, c.bytes.size(), c.bytes);
    EXPECT_EQ(wire::RequestSize(Bytes(header)), std::nullopt);
  }
  EXPECT_EQ(wire::RequestSize(std::vector<unsigned char>(10, 0)), std::nullopt) << "too short";

  wire::Answer answer;
  answer.data.resize(5);
  const std::vector<unsigned char> bytes = wire::Encode(answer);
  // The second argument is the room the caller has for data. Five bytes don't fit into 4 and there
  // is no size; with room for exactly 5 the size is 140 + 5 + 128 = 273.
  EXPECT_EQ(wire::AnswerSize(bytes, 4), std::nullopt) << "more data than the caller's buffer";
  EXPECT_EQ(wire::AnswerSize(bytes, 5), bytes.size());
}

// --- the four outcomes, each run twice ---------------------------------------

struct Outcome {
  const char* name;
  bool resident;
  std::vector<std::string> options;
  std::string firstRun;   // the lines after the banner
  std::string secondRun;
  std::string calls;      // "<operation> <status>" received over both runs
  bool residentAfter;
};

// GoogleTest finds this by overload and prints the name of a failing case instead of the raw bytes
// of the struct.
void PrintTo(const Outcome& outcome, std::ostream* out) { *out << outcome.name; }

class OutcomeTest : public RecordManagerTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(OutcomeTest, ReportsTheOutcomeAndSendsStopOnlyAfterASuccessfulReset) {
  const Outcome& outcome = GetParam();
  pid_t pid = outcome.resident ? StartRecmgr(outcome.options) : -1;

  EXPECT_EQ(Klosbend(), kBanner + outcome.firstRun);
  // The second run meets the state the first one left: after a successful Stop it finds nothing
  // resident, after a failure the same error again.
  EXPECT_EQ(Klosbend(), kBanner + outcome.secondRun);
  EXPECT_EQ(ReadFile(log_), outcome.calls);

  // pid is -1 here, which waitpid would take to mean any child, so the checks below must not run.
  if (!outcome.resident) return;
  int exitStatus = -1;
  if (outcome.residentAfter) {
    EXPECT_FALSE(Exited(pid, 0ms));
    EXPECT_TRUE(fs::exists(socket_));
  } else {
    // The process may still be shutting down when KLOSBEND has its answer, hence the 2 s. ASSERT
    // is needed because exitStatus is only set once the process has been reaped.
    ASSERT_TRUE(Exited(pid, 2s, &exitStatus)) << "still resident after a successful Stop";
    EXPECT_EQ(exitStatus, 0);
    EXPECT_FALSE(fs::exists(socket_));
  }
}

const std::string kNotLoaded = "Btrieve was not loaded\n\n";

// Operation 28 is Reset and 25 is Stop. A failing Reset is logged as "28 3" with no 25 after it,
// and KLOSBEND marks it with a; a failing Stop is marked with b. The status fills two columns, so
// 3 appears as "a 3" and -5 as "a-5".
INSTANTIATE_TEST_SUITE_P(
    Klosbend, OutcomeTest,
    ::testing::Values(
        Outcome{"NotResident", false, {}, kNotLoaded, kNotLoaded, "", false},
        Outcome{"ResetFails", true, {"--reset-status", "3"},
                "Error unloading Btrieve : a 3 \n", "Error unloading Btrieve : a 3 \n",
                "28 3\n28 3\n", true},
        Outcome{"ResetFailsNegative", true, {"--reset-status", "-5"},
                "Error unloading Btrieve : a-5 \n", "Error unloading Btrieve : a-5 \n",
                "28 -5\n28 -5\n", true},
        Outcome{"StopFails", true, {"--stop-status", "3"},
                "Error unloading Btrieve : b 3 \n", "Error unloading Btrieve : b 3 \n",
                "28 0\n25 3\n28 0\n25 3\n", true},
        Outcome{"BothSucceed", true, {}, "Memory used by Btrieve has been released\n",
                kNotLoaded, "28 0\n25 0\n", false}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return info.param.name; });

TEST_F(RecordManagerTest, ArgumentsAreIgnored) {
  StartRecmgr();
  const Result result = RunProgram({KLOSBEND_PATH, "/?", "--unload", "-x", "x"}, Env());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, kBanner + "Memory used by Btrieve has been released\n");
}

// --- the resident test of the call interface ----------------------------------

TEST_F(RecordManagerTest, CallWithNothingAnsweringGivesStatus20AndTouchesNothingElse) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*prepare)(const std::string& path);
  };
  const Case cases[] = {
      {"no socket file", [](const std::string&) {}},
      {"stale socket", [](const std::string& path) { MakeStaleSocket(path); }},
      {"plain file", [](const std::string& path) { std::ofstream(path) << "x"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(socket_);
    c.prepare(socket_);
    int16_t status = 0;
    char position[128], key[128], data[16];
    // Each buffer gets its own letter, so a call that wrote to one of them, or mixed them up,
    // would show in the comparisons after it.
    std::memset(position, 'p', sizeof position);
    std::memset(key, 'k', sizeof key);
    std::memset(data, 'd', sizeof data);
    int16_t length = sizeof data;
    EXPECT_EQ(RecordManagerCall(recmgr::kOperationReset, status, position, data, length, key, 0),
              20);
    // Status 20 comes back twice, as the return value and through the reference; the data length
    // must keep its 16.
    EXPECT_EQ(status, 20);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(std::string(position, 128), std::string(128, 'p'));
    EXPECT_EQ(std::string(key, 128), std::string(128, 'k'));
    EXPECT_EQ(std::string(data, 16), std::string(16, 'd'));
  }
}

// --- the stand-in ---------------------------------------------------------------

TEST_F(RecordManagerTest, ReplacesAStaleSocketWithOneOnlyThisUserCanUse) {
  MakeStaleSocket(socket_);
  StartRecmgr();
  struct stat info{};
  ASSERT_EQ(stat(socket_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  // Read and write for the owner alone. On Linux, connecting to a socket file needs write
  // permission on it, so this mode already shuts out other ordinary users.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Klosbend(), kBanner + "Memory used by Btrieve has been released\n");
}

TEST(StaleSocket, OnlyThisUsersSocketInThisUsersDirectoryMayBeRemoved) {
  struct Case {
    const char* name;
    mode_t type;
    uid_t fileOwner, directoryOwner, user;
    bool removable;
  };
  const Case cases[] = {
      {"own socket, own directory", S_IFSOCK, 1000, 1000, 1000, true},
      {"root's own socket", S_IFSOCK, 0, 0, 0, true},
      {"another user's socket", S_IFSOCK, 1001, 1000, 1000, false},
      {"another user's socket, even for root", S_IFSOCK, 1000, 1000, 0, false},
      {"own socket in another user's directory", S_IFSOCK, 1000, 0, 1000, false},
      {"a regular file", S_IFREG, 1000, 1000, 1000, false},
      {"a symlink", S_IFLNK, 1000, 1000, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The owners and types are made up in memory, so the rule can be checked for root and foreign
    // users without being root. An empty result from StaleSocketRefusal means the file may be
    // removed.
    struct stat file{}, directory{};
    file.st_mode = c.type | 0600;
    file.st_uid = c.fileOwner;
    directory.st_mode = S_IFDIR | 0700;
    directory.st_uid = c.directoryOwner;
    EXPECT_EQ(!recmgr::StaleSocketRefusal(file, directory, c.user).has_value(), c.removable);
  }
}

TEST(StaleSocket, DirectoryOfAPath) {
  EXPECT_EQ(recmgr::DirectoryOf("/run/user/7/recmgr-7/socket"), "/run/user/7/recmgr-7");
  // A path directly under the root must give "/" and not an empty string, and a bare name stands
  // for the current directory.
  EXPECT_EQ(recmgr::DirectoryOf("/socket"), "/");
  EXPECT_EQ(recmgr::DirectoryOf("socket"), ".");
}

// $RECMGR_SOCKET naming a socket that is not this user's to remove: the
// stand-in says so and leaves it where it is.
TEST_F(RecordManagerTest, LeavesAStaleSocketOfAnotherUserAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  struct Case {
    const char* name;
    bool socketForeign, directoryForeign;
    const char* says;
  };
  const Case cases[] = {
      {"another user's socket", true, false, "is another user's socket; not removing it"},
      {"in another user's directory", false, true,
       "is in another user's directory; not removing it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(socket_);
    MakeStaleSocket(socket_);
    // Both owners are set anew in every round, because the directory is shared and would otherwise
    // keep the owner from the round before.
    ASSERT_EQ(chown(socket_.c_str(), c.socketForeign ? 65534 : 0, 0), 0);
    ASSERT_EQ(chown(dir_.c_str(), c.directoryForeign ? 65534 : 0, 0), 0);
    struct stat before{}, after{};
    ASSERT_EQ(lstat(socket_.c_str(), &before), 0);

    const Result started = RunProgram({RECMGR_PATH}, Env());
    EXPECT_EQ(started.exitStatus, 1);
    EXPECT_EQ(started.err, "recmgr: " + socket_ + " " + c.says + "\n");
    ASSERT_EQ(lstat(socket_.c_str(), &after), 0);
    // The same inode number shows that the file was left in place and not removed and made again
    // under the same name.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(fs::exists(socket_ + ".lock")) << "a refused socket leaves no lock file";
    EXPECT_EQ(Klosbend(), kBanner + kNotLoaded);
  }
}

TEST_F(RecordManagerTest, DefaultSocketIsInAPrivateDirectoryUnderTheRuntimeDirectory) {
  const auto env = Environment({"XDG_RUNTIME_DIR=" + dir_});
  const Result started = RunProgram({RECMGR_PATH}, env);
  ASSERT_EQ(started.exitStatus, 0) << started.err;
  // Started without StartRecmgr, which would pass the socket explicitly, so the pid is added by
  // hand for TearDown to find.
  started_.push_back(std::stoi(started.out.substr(started.out.find("pid ") + 4)));

  const std::string privateDir = dir_ + "/recmgr-" + std::to_string(geteuid());
  struct stat info{};
  ASSERT_EQ(stat(privateDir.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((privateDir + "/socket").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Klosbend(env), kBanner + "Memory used by Btrieve has been released\n");
}

TEST_F(RecordManagerTest, SecondStandInWhileResidentSaysSoAndLeavesTheFirstAlone) {
  StartRecmgr({"--stop-status", "7"});
  const Result second = RunProgram({RECMGR_PATH}, Env());
  EXPECT_NE(second.exitStatus, 0);
  EXPECT_NE(second.err.find("already resident"), std::string::npos) << second.err;
  EXPECT_TRUE(fs::exists(socket_ + ".lock")) << "the resident one's lock stays";
  EXPECT_EQ(Klosbend(), kBanner + "Error unloading Btrieve : b 7 \n");
}

TEST_F(RecordManagerTest, OtherOperationsGetANonZeroStatus) {
  StartRecmgr();
  // The neighbours of Reset and Stop, zero and a negative number. Status 20 is ruled out as well,
  // since it would mean that nobody answered and the refusal was never tested.
  for (int16_t operation : {0, 1, 26, 27, 29, -1}) {
    SCOPED_TRACE(operation);
    int16_t status = 0;
    char position[128], key[128];
    std::memset(position, ' ', sizeof position);
    std::memset(key, ' ', sizeof key);
    int16_t length = 2560;
    EXPECT_NE(RecordManagerCall(operation, status, position, nullptr, length, key, 0), 0);
    EXPECT_NE(status, 20);
    EXPECT_EQ(length, 2560);
  }
  EXPECT_EQ(Klosbend(), kBanner + "Memory used by Btrieve has been released\n");
}

// A silent client and malformed requests get their connection closed without
// an answer; the stand-in goes on answering the next caller.
TEST_F(RecordManagerTest, SurvivesSilentAndMalformedCallers) {
  StartRecmgr();
  // Connected before all the others and left silent, so the malformed requests have to be handled
  // while this connection is still waiting.
  const wire::Descriptor silent = ConnectRaw(socket_);
  ASSERT_GE(silent.get(), 0);

  const std::string requests[] = {
      "garbage\n",
      std::string(400, '\xFF'),                           // wrong magic
      RequestHeader(28, 0, /*version=*/9) + std::string(wire::request::kTailSize, '\0'),
      RequestHeader(28, 0xFFFF) + std::string(1000, 'x'),  // oversized data count
      RequestHeader(28, 100) + "short",                    // ends inside the data
      RequestHeader(28, 0).substr(0, 20),                  // ends inside the header
  };
  std::vector<wire::Descriptor> connections;
  for (const std::string& request : requests) {
    connections.push_back(ConnectRaw(socket_));
    const int fd = connections.back().get();
    ASSERT_GE(fd, 0);
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
  }

  bool closed = false;
  EXPECT_EQ(ReadUntilClosed(silent.get(), 4s, closed), "");
  EXPECT_TRUE(closed) << "a silent client is never timed out";
  for (size_t i = 0; i < connections.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ReadUntilClosed(connections[i].get(), 4s, closed), "");
    EXPECT_TRUE(closed);
  }

  EXPECT_EQ(Klosbend(), kBanner + "Memory used by Btrieve has been released\n");
  // Only KLOSBEND's two calls are logged; none of the malformed requests was counted as a call,
  // though several carry operation 28.
  EXPECT_EQ(ReadFile(log_), "28 0\n25 0\n");
}

// Callers that connect and say nothing, or only part of a request, each wait
// out their own time while a real call is answered at once.
TEST_F(RecordManagerTest, AnswersARealCallWhileAHundredSilentClientsWait) {
  StartRecmgr({"--stop-status", "3"});  // stays resident after the call
  const std::string partial = Request(recmgr::kOperationReset).substr(0, 50);
  std::vector<wire::Descriptor> silent;
  for (int i = 0; i < 100; ++i) {
    silent.emplace_back(ConnectRaw(socket_));
    ASSERT_GE(silent.back().get(), 0);
    if (i % 2 == 1) send(silent.back().get(), partial.data(), partial.size(), MSG_NOSIGNAL);
  }

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Klosbend(), kBanner + "Error unloading Btrieve : b 3 \n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  EXPECT_EQ(ReadFile(log_), "28 0\n25 3\n");
  for (const wire::Descriptor& client : silent) {
    // Checked before any of them is waited for, so all hundred must still be connected when the
    // real calls are done.
    ASSERT_TRUE(Quiet(client.get())) << "a silent client was dropped early";
  }
  for (const wire::Descriptor& client : silent) {
    bool closed = false;
    // The clients' times run side by side, so the loop takes about as long as the last one to
    // expire and not a hundred times 3 s.
    EXPECT_EQ(ReadUntilClosed(client.get(), 3s, closed), "");
    ASSERT_TRUE(closed) << "a silent client is never timed out";
  }
}

TEST_F(RecordManagerTest, ManyOpenConnectionsDoNotMakeItLookAbsent) {
  StartRecmgr();
  std::vector<wire::Descriptor> held;
  for (int i = 0; i < 300; ++i) {
    held.emplace_back(ConnectRaw(socket_));
    ASSERT_GE(held.back().get(), 0);
  }
  std::this_thread::sleep_for(200ms);  // the stand-in has taken them all
  EXPECT_TRUE(Quiet(held.back().get())) << "the last one is dropped at once";
  // klosbend among 300 silent callers of the same user finds it resident.
  EXPECT_EQ(Klosbend(), kBanner + "Memory used by Btrieve has been released\n");
}

// A record manager that takes the connection and never answers, or closes
// it unanswered (one at its limit): klosbend says it is busy, not absent.
TEST_F(RecordManagerTest, KlosbendTellsABusyRecordManagerFromAnAbsentOne) {
  for (const bool closeAtOnce : {true, false}) {
    SCOPED_TRACE(closeAtOnce ? "closes unanswered" : "never answers");
    fs::remove(socket_);
    // Close-on-exec keeps the KLOSBEND process from inheriting the listening socket.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    std::atomic<bool> done{false};
    // Plays the record manager while RunProgram blocks this thread. Destroying a joinable
    // std::thread ends the process, so no ASSERT may return between here and the join; the checks
    // come after it.
    std::thread busy([&] {
      std::vector<int> taken;
      while (!done) {
        pollfd p = {listener, POLLIN, 0};
        // The 50 ms limit lets the thread notice done even when nobody connects.
        if (poll(&p, 1, 50) <= 0) continue;
        const int c = accept(listener, nullptr, nullptr);
        // Closing gives the caller an end of stream at once. In the other round the descriptor is
        // kept in taken, so the caller sees only silence and must give up by itself before
        // RunProgram's 10 s are over.
        if (closeAtOnce) close(c);
        else taken.push_back(c);
      }
      for (int c : taken) close(c);
    });
    const Result result = RunProgram({KLOSBEND_PATH}, Env());
    done = true;
    busy.join();
    close(listener);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, kBanner + "Btrieve is loaded but busy: it took the call and did not answer\n"
                                    "Nothing was unloaded; try again\n");
  }
}

TEST_F(RecordManagerTest, RefusesCallersOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  StartRecmgr();

  // The child keeps root's file access (so the socket's permissions let it
  // through) but calls as uid 65534: only the peer check can refuse it.
  const std::string request = Request(recmgr::kOperationReset);
  const pid_t child = fork();
  if (child == 0) {
    // The saved user id stays 0, which is what allows the setfsuid(0) that follows. Linux checks
    // file access against the file system id, while the peer sees the effective id 65534.
    if (setresuid(65534, 65534, 0) != 0) _exit(2);
    setfsuid(0);
    const wire::Descriptor connection = ConnectRaw(socket_);
    const int fd = connection.get();
    if (fd < 0) _exit(3);
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    bool closed = false;
    const std::string answer = ReadUntilClosed(fd, 4s, closed);
    // The child reports through its exit code, because a failed expectation in a forked copy would
    // not reach the parent's results. _exit also keeps it from running the rest of the test
    // program.
    _exit(closed && answer.empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2/3: could not set up the call";
  EXPECT_EQ(ReadFile(log_), "");
  EXPECT_EQ(Klosbend(), kBanner + "Memory used by Btrieve has been released\n");
}

}  // namespace
