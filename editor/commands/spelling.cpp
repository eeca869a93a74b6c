/*
 * Walks the letter from the cursor to its last used line, stops at each word the dictionary does
 * not know, asks about it on the message row and acts on the key. Letter text and ignored words
 * are code page 437 while the dictionary and the personal words are UTF-8, so words are converted
 * whenever they cross over. A line and column pair carries the position from one search to the
 * next, and each answer but Esc moves it on. The dictionary stays open in SpellingState for later
 * checks.
 */
#include "editor/commands/spelling.h"

#include <algorithm>
#include <optional>

#include "editor/commands/movement.h"
#include "editor/dialogs/line_input.h"
#include "editor/files/host_steps.h"
#include "editor/files/word_list.h"
#include "editor/text/replace.h"
#include "editor/text/words.h"

namespace quarlo {
namespace {

// Must stay below ten, because WaitForDecision reads a choice as a single digit key.
constexpr int kMostChoices = 6;

// The text is a copy, so it still holds the old word after a replacement has rewritten the line.
struct UnknownWord {
  int line;
  WordPlace place;
  std::string text;  // code page 437
};

// The first word from (line, from) on that the dictionary does not know and
// that is not ignored.
std::optional<UnknownWord> NextUnknownWord(const Letter& letter, int line, int from, platform::Dictionary& dictionary,
                                           const std::set<std::string>& ignored) {
  // Only the first line starts at `from`; later lines start at column 0. The last line is looked
  // up on each call because a replacement can add lines.
  for (const int last = LastUsedLine(letter); line <= last; ++line, from = 0) {
    for (const WordPlace& place : WordsOfLine(letter[line], from)) {
      std::string text(letter[line].substr(static_cast<std::size_t>(place.column), static_cast<std::size_t>(place.length)));
      // Ignored words match byte for byte, so ignoring "Teh" does not cover "teh".
      if (!ignored.contains(text) && !dictionary.Knows(Cp437ToUtf8(text))) return UnknownWord{line, place, std::move(text)};
    }
  }
  return std::nullopt;
}

// The dictionary's suggestions the code page can hold, without repeats.
std::vector<std::string> SuggestionsFor(platform::Dictionary& dictionary, const std::string& word) {
  std::vector<std::string> out;
  for (const std::string& utf8 : dictionary.Suggest(Cp437ToUtf8(word))) {
    const std::optional<std::string> s = Utf8ToCp437(utf8);
    // Suggestions keep the dictionary's order. The word itself is dropped, since choosing it would
    // change nothing.
    if (s && *s != word && std::find(out.begin(), out.end(), *s) == out.end()) out.push_back(*s);
  }
  return out;
}

enum class Decision { Replace, Ignore, Add, Stop };
struct Decided {
  Decision decision;
  int choice = 0;  // 0-based, for Replace
};

// Waits until a key fits. With three choices, 3 returns index 2 and 4 is passed over; with none,
// no digit is taken.
Decided WaitForDecision(Screen& screen, platform::Input& input, int choices) {
  for (;;) {
    const Key k = WaitKey(screen, input);
    if (k == key::kEsc) return {Decision::Stop};
    const int digit = k.digit().value_or(0);
    if (digit >= 1 && digit <= choices) return {Decision::Replace, digit - 1};
    if (k.upper() == key::Char('I')) return {Decision::Ignore};
    if (k.upper() == key::Char('A')) return {Decision::Add};
  }
}

// The dictionary, opened at the first check with the personal words added;
// nullptr (after saying so) when the host has none for the language.
platform::Dictionary* OpenedDictionary(Screen& screen, platform::Input& input, platform::Spelling& speller,
                                       SpellingState& spelling) {
  // A failed opening leaves the pointer null, so the next check tries again.
  if (spelling.dictionary) return spelling.dictionary.get();
  const std::string language = speller.SpellingLanguage();
  spelling.dictionary = speller.OpenDictionary(language);
  if (!spelling.dictionary) {
    ShowMessage(screen, "No dictionary for " + language + ": install " + DictionaryPackage(language) + " " +
                                kPressEnterText);
    ErrorTone(screen);
    WaitKey(screen, input);
    return nullptr;
  }
  for (const std::string& word : spelling.personalWords) spelling.dictionary->Accept(word);
  return spelling.dictionary.get();
}

}  // namespace

std::string DictionaryPackage(const std::string& language) {
  std::string name = "hunspell-";
  // Only ASCII capitals are lowered, whatever the locale: U (85) becomes u (117).
  for (unsigned char c : language) name += c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return name;
}

WordQuestion AskAboutWordText(const std::string& word, const std::vector<std::string>& suggestions) {
  static const std::string kAnswers = " [A]dd [I]gnore [Esc]";
  // The answers take 21 of the 80 columns, leaving 59 for the word and its suggestions. Cutting
  // the word to this room first keeps the answers on the row.
  const std::size_t room = kBlankRow.size() - kAnswers.size();
  std::string text = ("Not in dictionary: " + word).substr(0, room);
  int choices = 0;
  for (const std::string& s : suggestions) {
    const std::string item = " " + std::to_string(choices + 1) + "=" + s;
    // Stops at the first suggestion that does not fit instead of trying shorter ones, so the
    // number shown is always the index in the list plus one.
    if (choices == kMostChoices || text.size() + item.size() > room) break;
    text += item;
    ++choices;
  }
  return {text + kAnswers, choices};
}

Next CheckSpelling(Screen& screen, platform::Input& input, platform::Clock& clock, platform::UserFiles& userFiles,
                   platform::Spelling& speller, Letter& letter, View& view, TypingModes& modes, SpellingState& spelling,
                   History& history) {
  // The search reads the letter, so the line being edited has to be stored there first.
  StoreEditLine(letter, view);
  platform::Dictionary* dictionary = OpenedDictionary(screen, input, speller, spelling);
  if (!dictionary) return Next::ResumeEditing;

  int changed = 0;
  std::string listNote;
  int line = view.currentLine, from = view.cursorColumn;
  while (const std::optional<UnknownWord> word = NextUnknownWord(letter, line, from, *dictionary, spelling.ignored)) {
    const WordPlace place = word->place;
    view.cursorColumn = place.column;
    JumpToTarget(screen, input, clock, letter, view, modes, word->line, view.currentLine,
                 Highlight{word->line, place.column + 1, place.length});
    const std::vector<std::string> suggestions = SuggestionsFor(*dictionary, word->text);
    const WordQuestion question = AskAboutWordText(word->text, suggestions);
    ShowMessage(screen, question.text);
    view.cursorRow = view.RowOf(view.currentLine);
    PlaceEditingCursor(screen, view.cursorRow, view.cursorColumn + 1);

    const Decided decided = WaitForDecision(screen, input, question.choices);
    // Ignore and Add go on right behind the word: column 10 with length 3 resumes at 13. Replace
    // sets its own position below.
    line = word->line;
    from = place.column + place.length;
    switch (decided.decision) {
      case Decision::Stop:
        // The view has not moved on yet, so the cursor stays at the start of the word.
        return Next::ResumeEditing;
      case Decision::Ignore:
        spelling.ignored.insert(word->text);
        break;
      case Decision::Add: {
        const std::string utf8 = Cp437ToUtf8(word->text);
        // Accepting comes before the write, so the word is known for this run even if writing the
        // list fails.
        dictionary->Accept(utf8);
        spelling.personalWords.push_back(utf8);
        const std::uint64_t listBytes =
            WithStep(FailureStep::WriteWordList, [&] { return AddToWordList(userFiles, utf8); });
        // Kept for the closing message, because the next question would overwrite it on the
        // message row.
        if (const std::string note = WordListInUseNote(listBytes); !note.empty()) listNote = "; " + note;
        break;
      }
      case Decision::Replace: {
        // The index is in range, since the question never offers more choices than there are
        // suggestions.
        const std::string& replacement = suggestions[static_cast<std::size_t>(decided.choice)];
        const PlaceReplaced placed = ReplaceAtColumn(letter, line, place.column, place.length, replacement);
        if (placed.result.refused) throw Failure{FailureStep::CheckSpelling, dos_error::kSubscriptOutOfRange};
        // Each replacement is a step of its own in the undo history.
        history.Note(letter, ChangeKind::Command, {line, place.column}, {placed.line, placed.column});
        ++changed;
        // Inserted lines shift the text below them, so the rows down to the bottom are redrawn;
        // otherwise one line is enough.
        const int lastShown = placed.result.linesInserted ? BottomLine(screen, view) : line;
        for (int i = line; i <= lastShown; ++i) ShowLineIfVisible(screen, letter, view, i);
        // Taken from the result, as the replacement may differ in length or end on another line.
        line = placed.line;
        from = placed.column;
        break;
      }
    }
    ShowLineIfVisible(screen, letter, view, word->line);  // the highlight goes
    view.currentLine = line;
    view.cursorColumn = from;
  }
  // A broken line may have taken the cursor below the window.
  JumpToTarget(screen, input, clock, letter, view, modes, view.currentLine, view.currentLine);
  ResumeEditing(screen, input, letter, view, modes);
  ShowMessage(screen, "Spelling checked: " + std::to_string(changed) + " changed" + listNote);
  MakeTextColoursCurrent(screen);
  return Next::EditLoop;
}

}  // namespace quarlo
