/*
 * Loads terminal descriptions with tinfo and answers capability lookups as ordinary strings, flags
 * and numbers. The library works on one current terminal, held in the global cur_term, so each
 * lookup first selects its own entry and then queries it. String results, filled in with
 * parameters where needed, go through tputs into a collector that g_output points at, and come
 * back as copies without padding. Both globals are shared by every description, so lookups must
 * not overlap.
 */
#include "platform/terminal/terminfo.h"

#include <curses.h>
#include <term.h>
// term.h names macros after capabilities; none are wanted here.
#undef lines
#undef columns

namespace platform::terminfo {
namespace {

// tputs hands its output to a plain function, one byte at a time.
std::string* g_output = nullptr;
int Collect(int c) {
  g_output->push_back(static_cast<char>(c));
  return c;
}

// tigetstr has two failure values: null for a capability the entry lacks, and -1 cast to a pointer
// for a name that is no string capability.
bool Present(const char* value) { return value != nullptr && value != reinterpret_cast<const char*>(-1); }

// Padding ($<5>) is for real terminals at low speeds; tputs drops it at
// ours (no baud rate is set).
std::string WithoutPadding(const char* value) {
  std::string out;
  if (!Present(value)) return out;
  g_output = &out;
  tputs(value, 1, Collect);
  g_output = nullptr;
  return out;
}

}  // namespace

struct Description::Entry {
  TERMINAL* terminal = nullptr;
  // A terminal still selected is deselected before it is freed, or cur_term would be left dangling
  // for the next lookup.
  ~Entry() {
    if (terminal == nullptr) return;
    if (cur_term == terminal) set_curterm(nullptr);
    del_curterm(terminal);
  }
  // tigetstr and tputs read the current terminal.
  void Select() const {
    if (cur_term != terminal) set_curterm(terminal);
  }
};

std::optional<Description> Description::Load(const std::string& name) {
  TERMINAL* previous = cur_term;
  set_curterm(nullptr);
  int status = 0;
  // With a status pointer given, setupterm returns an error for an unknown terminal; with a null
  // one it would print a message and exit the program.
  const bool loaded = setupterm(name.c_str(), -1, &status) == OK;
  auto entry = std::make_unique<Entry>();
  if (loaded) entry->terminal = cur_term;
  set_curterm(previous);
  if (!loaded) return std::nullopt;
  return Description(std::move(entry), name);
}

Description::Description(std::unique_ptr<Entry> entry, std::string name)
    : entry_(std::move(entry)), name_(std::move(name)) {}
Description::Description(Description&&) noexcept = default;
Description& Description::operator=(Description&&) noexcept = default;
Description::~Description() = default;

std::string Description::String(const char* capability) const {
  entry_->Select();
  return WithoutPadding(tigetstr(capability));
}

bool Description::Has(const char* capability) const {
  entry_->Select();
  return Present(tigetstr(capability));
}

bool Description::Flag(const char* capability) const {
  entry_->Select();
  return tigetflag(capability) > 0;
}

int Description::Number(const char* capability) const {
  entry_->Select();
  const int n = tigetnum(capability);
  // tigetnum answers -2 for a name that is no numeric capability and -1 for an absent one; both
  // become -1 here.
  return n >= 0 ? n : -1;
}

std::string Description::Format(const char* capability, int p1) const {
  entry_->Select();
  const char* value = tigetstr(capability);
  if (!Present(value)) return "";
  return WithoutPadding(tiparm(value, p1));
}

std::string Description::Format(const char* capability, int p1, int p2) const {
  entry_->Select();
  const char* value = tigetstr(capability);
  if (!Present(value)) return "";
  // xterm's cup adds one to both parameters, so 4 and 9 give a move to row 5, column 10.
  return WithoutPadding(tiparm(value, p1, p2));
}

std::string Description::FormatText(const char* capability, const std::string& text) const {
  entry_->Select();
  const char* value = tigetstr(capability);
  if (!Present(value)) return "";
  return WithoutPadding(tiparm(value, text.c_str()));
}

}  // namespace platform::terminfo
