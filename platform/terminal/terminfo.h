#pragma once
// One terminal description from the terminfo database, read with ncurses'
// tinfo library: the strings the presenter sends and the key strings the
// input decoder knows, each with its padding already taken out.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::terminfo {

class Description {
 public:
  // The entry of a terminal type; nullopt when the database has none.
  static std::optional<Description> Load(const std::string& name);
  Description(Description&&) noexcept;
  Description& operator=(Description&&) noexcept;
  ~Description();

  const std::string& name() const { return name_; }
  // A string capability ("cup", "Ss", "kEND5"), "" when the entry lacks it.
  std::string String(const char* capability) const;
  bool Has(const char* capability) const;
  bool Flag(const char* capability) const;
  int Number(const char* capability) const;  // -1 when absent

  // A parameterised capability filled in; "" when the entry lacks it.
  std::string Format(const char* capability, int p1) const;
  std::string Format(const char* capability, int p1, int p2) const;
  std::string FormatText(const char* capability, const std::string& text) const;

 private:
  struct Entry;
  explicit Description(std::unique_ptr<Entry> entry, std::string name);
  std::unique_ptr<Entry> entry_;
  std::string name_;
};

}  // namespace platform::terminfo
