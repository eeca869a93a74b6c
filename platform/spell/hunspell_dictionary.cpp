/*
 * Finds a Hunspell dictionary for a language and offers it through the Dictionary interface.
 * OpenHunspell checks the name, gets the library from LoadHunspell and takes the first directory
 * holding both files of the pair. The resulting object passes words through a Converter each way
 * when the dictionary's encoding is not UTF-8. Each failure on the way gives a null pointer, so a
 * caller that gets an object has one whose usable() was true.
 */
#include "platform/spell/hunspell_dictionary.h"

#include <dlfcn.h>
#include <hunspell/hunspell.h>
#include <iconv.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <type_traits>

namespace platform::spell {
namespace {

// Hunspell writes to stderr, over the screen, about a file it cannot open.
bool IsReadableFile(const std::string& path) {
  struct stat st;
  // The regular file test matters because a directory can pass the access check too.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

// The name becomes part of a file path, so slashes and dots are refused: "en_US" passes,
// "../en_US" does not.
bool IsLanguageName(const std::string& name) {
  return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// One direction of iconv; a text it cannot convert gives nothing.
class Converter {
 public:
  // iconv_open takes the target encoding first. It returns -1 for a pair it does not support, so
  // usable() must be true before any conversion.
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (usable()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> operator()(const std::string& text) {
    // Returns the descriptor to its initial state, since an earlier text that failed halfway may
    // have left it in another.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // "café" is 5 bytes in UTF-8, so the buffer has 28. Converted to ISO-8859-1 it takes 4,
    // leaving 24, and the resize keeps 28 - 24 = 4. An output too big for the buffer fails like an
    // invalid text.
    std::string out(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* put = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd_, &in, &inLeft, &put, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

// libhunspell through its C interface, loaded at the first Alt-S: the editor
// starts without it and without the C++ runtime it brings. Loaded once and
// kept for the rest of the run.
struct HunspellLibrary {
  decltype(&Hunspell_create) create;
  decltype(&Hunspell_destroy) destroy;
  decltype(&Hunspell_get_dic_encoding) encoding;
  decltype(&Hunspell_spell) spell;
  decltype(&Hunspell_suggest) suggest;
  decltype(&Hunspell_free_list) freeList;
  decltype(&Hunspell_add) add;
};

const HunspellLibrary* LoadHunspell() {
  // The static is initialised once, and a failure is kept too: later calls return null without
  // trying again.
  static const std::optional<HunspellLibrary> library = []() -> std::optional<HunspellLibrary> {
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call. The handle stays
    // open because the function pointers depend on it.
    void* handle = dlopen(QUARLO_HUNSPELL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::nullopt;
    auto find = [&](auto& function, const char* name) {
      // The cast takes its type from the field being filled, so each pointer matches the
      // declaration in hunspell.h.
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
      return function != nullptr;
    };
    HunspellLibrary l{};
    if (!find(l.create, "Hunspell_create") || !find(l.destroy, "Hunspell_destroy") ||
        !find(l.encoding, "Hunspell_get_dic_encoding") || !find(l.spell, "Hunspell_spell") ||
        !find(l.suggest, "Hunspell_suggest") || !find(l.freeList, "Hunspell_free_list") ||
        !find(l.add, "Hunspell_add"))
      return std::nullopt;
    return l;
  }();
  return library ? &*library : nullptr;
}

class HunspellDictionary final : public Dictionary {
 public:
  HunspellDictionary(const HunspellLibrary& library, const std::string& aff, const std::string& dic)
      : library_(library), hunspell_(library.create(aff.c_str(), dic.c_str())) {
    const char* named = hunspell_ ? library_.encoding(hunspell_) : nullptr;
    const std::string encoding = named ? named : "UTF-8";
    // Case is ignored because encoding names may be written either way. For UTF-8 both converters
    // stay null and words pass through unchanged.
    if (strcasecmp(encoding.c_str(), "UTF-8") != 0) {
      toDictionary_ = std::make_unique<Converter>(encoding, "UTF-8");
      fromDictionary_ = std::make_unique<Converter>("UTF-8", encoding);
    }
  }
  ~HunspellDictionary() override {
    if (hunspell_) library_.destroy(hunspell_);
  }
  HunspellDictionary(const HunspellDictionary&) = delete;
  HunspellDictionary& operator=(const HunspellDictionary&) = delete;
  // Must hold before any word is checked, as the methods below do not test the handle. The
  // converters are made as a pair, so testing one for null covers both.
  bool usable() const {
    return hunspell_ && (!toDictionary_ || (toDictionary_->usable() && fromDictionary_->usable()));
  }

  bool Knows(const std::string& word) override {
    const std::optional<std::string> w = ToDictionary(word);
    // A word that the dictionary's encoding cannot express counts as unknown.
    return w && library_.spell(hunspell_, w->c_str()) != 0;
  }
  std::vector<std::string> Suggest(const std::string& word) override {
    std::vector<std::string> out;
    const std::optional<std::string> w = ToDictionary(word);
    if (!w) return out;
    char** list = nullptr;
    const int n = library_.suggest(hunspell_, &list, w->c_str());
    // Suggestions that do not convert back to UTF-8 are left out, so fewer than n may be returned.
    for (int i = 0; i < n; ++i)
      if (std::optional<std::string> u = FromDictionary(list[i])) out.push_back(std::move(*u));
    // The library allocated the list, so the library frees it, after the strings have been copied.
    if (list) library_.freeList(hunspell_, &list, n);
    return out;
  }
  void Accept(const std::string& word) override {
    // The word is added to the dictionary in memory, not to its file. One that cannot be converted
    // is ignored.
    if (const std::optional<std::string> w = ToDictionary(word)) library_.add(hunspell_, w->c_str());
  }

 private:
  std::optional<std::string> ToDictionary(const std::string& utf8) {
    return toDictionary_ ? (*toDictionary_)(utf8) : utf8;
  }
  std::optional<std::string> FromDictionary(const std::string& text) {
    return fromDictionary_ ? (*fromDictionary_)(text) : text;
  }

  const HunspellLibrary& library_;
  Hunhandle* hunspell_;
  std::unique_ptr<Converter> toDictionary_;
  std::unique_ptr<Converter> fromDictionary_;
};

}  // namespace

std::string ChooseLanguage(const char* quarloDict, const char* lang) {
  if (quarloDict && *quarloDict) return quarloDict;
  std::string name = lang ? lang : "";
  // "de_DE.UTF-8" becomes "de_DE", and "C.UTF-8" becomes "C", which then falls back to en_US. A
  // name from quarloDict is returned uncut.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return "en_US";
  return name;
}

std::unique_ptr<Dictionary> OpenHunspell(const std::vector<std::string>& directories, const std::string& language) {
  if (!IsLanguageName(language)) return nullptr;
  const HunspellLibrary* library = LoadHunspell();
  if (library == nullptr) return nullptr;
  for (const std::string& dir : directories) {
    const std::string base = dir + "/" + language;
    if (!IsReadableFile(base + ".aff") || !IsReadableFile(base + ".dic")) continue;
    auto dictionary = std::make_unique<HunspellDictionary>(*library, base + ".aff", base + ".dic");
    // A readable pair that proves unusable ends the search; later directories are not tried.
    if (!dictionary->usable()) return nullptr;
    return dictionary;
  }
  return nullptr;
}

}  // namespace platform::spell
