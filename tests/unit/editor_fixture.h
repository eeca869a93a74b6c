#pragma once
// A fresh editor on the scripted host for every test. Start() runs start-up,
// which ends in the menu; StartEditing() leaves that menu with Esc first.
// Continue() goes on with the keys queued since, until the script runs out.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "editor/app/bindings.h"
#include "editor/app/edit_loop.h"
#include "editor/app/editor.h"
#include "editor/app/failure.h"
#include "editor/screen/screen.h"
#include "platform/scripted/scripted_platform.h"

namespace quarlo::testing {

using namespace platform::key;

// The editor on a scripted screen of `rows` rows, under a gtest base.
template <class Base>
class EditorOn : public Base {
 protected:
  explicit EditorOn(int rows = platform::kScreenRows) : host(rows) {}

  platform::ScriptedPlatform host;
  Editor s{host};

  // Runs start-up (with optional command-line letter) and any queued keys.
  void Start(const std::string& letterName = "") {
    try {
      RunEditor(s, letterName);
    } catch (const platform::InputClosed&) {
    }
  }
  // Starts and leaves the start-up menu, ending in the edit loop.
  void StartEditing() {
    host.Press(kEsc);
    Start();
  }
  // Goes on at `where` with the keys queued since.
  void Continue(Next where = Next::ResumeEditing) {
    try {
      Drive(s, where);
    } catch (const platform::InputClosed&) {
    }
  }
  // Runs one command as the menu would, after typing `keys`; a failure goes
  // to RecoverFromFailure as in the driver. Returns where the command ends.
  template <class Command>
  Next Run(Command&& command, const std::string& keys = "") {
    host.Type(keys);
    try {
      return command(s);
    } catch (const Failure& failure) {
      return RecoverFromFailure(s, failure);
    } catch (const CommandAbandoned& abandoned) {
      return abandoned.next;
    }
  }
  void Keys(std::initializer_list<std::string> keys) {
    host.Press(keys);
    Continue(Next::EditLoop);
  }
  // Puts text on letter lines (1-based) and redraws, as if it had been typed.
  void SetLine(int n, const std::string& text) {
    s.doc().letter.SetLine(n, text);
    if (n == s.doc().view.currentLine) s.doc().view.editLine = s.doc().letter[n];
    if (Shows(s.screen, s.doc().view, n)) WriteLetterRow(s.screen, s.doc().letter, n, s.doc().view.RowOf(n));
  }
  std::string LineText(int n) const { return TrimTrailingBlanks(s.doc().letter[n]); }
  std::string StatusRow() const { return host.Text(host.ScreenRows(), 1, 60); }
  int CursorScreenRow() const { return host.Cursor().row; }
  int CursorScreenColumn() const { return host.Cursor().column; }
};

// On the DOS screen's 25 rows.
using EditorTest = EditorOn<::testing::Test>;

// On a screen as many rows high as the test's parameter.
class EditorAtHeight : public EditorOn<::testing::TestWithParam<int>> {
 protected:
  EditorAtHeight() : EditorOn(GetParam()) {}
};

// What this process has read so far (Linux's rchar), to see that a reader
// stopped early.
inline std::uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// An environment variable set (or unset, for nullopt) while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A temporary directory that is the current directory while it lives.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/quarlo-test-XXXXXX";
    path_ = mkdtemp(pattern);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }
  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

}  // namespace quarlo::testing
