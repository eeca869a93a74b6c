#include "editor/commands/letter_commands.h"

#include <algorithm>
#include <optional>

#include "editor/dialogs/line_input.h"
#include "editor/dialogs/open_retry.h"
#include "editor/files/host_steps.h"
#include "editor/screen/windows.h"
#include "editor/text/numbers.h"
#include "editor/text/shorten.h"

namespace quarlo {
namespace {

const std::string kLoadPrompt = "Name of letter to load->";
const std::string kLoadingText = "Loading a letter called ";
const std::string kChangedOnDiskQuestion = "File changed on disk since loaded! Overwrite (Y/N)?";
const std::string kLoadOverChangesQuestion = "Letter not saved! Load anyway (Y/N)?";

// What a load may have changed of its file, and the question before the
// first save over that file, which would write the change.
constexpr struct {
  std::string FileFacts::*path;
  const char* question;
} kLoadChanges[] = {
    {&FileFacts::lossyPath, "Letter had characters CP437 cannot hold! Save anyway (Y/N)?"},
    {&FileFacts::cutPath, "File had more than the letter's 311 lines! Save anyway (Y/N)?"},
    {&FileFacts::splitPath, "File had lines over 79 characters, now split! Save anyway (Y/N)?"},
    {&FileFacts::endMarkPath, "File had text after its end mark (Ctrl-Z)! Save anyway (Y/N)?"},
};

// The running count of a save, load or insert on the message line.
void ShowCount(Screen& screen, int column, const std::string& number) {
  screen.display.Locate(MessageRow(screen), column);
  screen.display.Print(number);
}

// The letter name for a load or an insert; nothing when none was typed or
// the question was left with Esc.
std::optional<std::string> AskLoadName(Screen& screen, platform::Input& input) {
  const Answer answer = AskOnMessageLine(screen, input, kLoadPrompt);
  if (answer.cancelled() || answer.text.empty()) return std::nullopt;
  return answer.text;
}

// The save name, the current letter's by default; nothing when cancelled.
std::optional<std::string> AskSaveName(Screen& screen, platform::Input& input, const FileFacts& file) {
  const Answer answer = AskOnMessageLine(
      screen, input, "Save Letter! Use what name (Default = " + ShortenMiddle(file.name, 20) + " )-->");
  if (answer.cancelled()) return std::nullopt;
  const std::string name = answer.text.empty() ? file.name : answer.text;
  if (name.empty()) return std::nullopt;
  return name;
}

std::unique_ptr<platform::File> OpenLetterForReading(Screen& screen, platform::Input& input, platform::Files& files,
                                                     const Letter& letter, const View& view, const std::string& path,
                                                     const std::string& name) {
  // The count goes at column 50, after the notice.
  return OpenWithRetry(screen, input, files, letter, view, path, name, kLoadingText + ShortenMiddle(name, 25));
}

// True when path is the file last loaded or saved and someone has written
// it since; a file that is gone now is simply written.
bool ChangedOnDisk(platform::Files& files, const FileFacts& file, const std::string& path) {
  if (!file.identity) return false;
  const std::optional<platform::FileIdentity> now = files.Identify(path);
  return now && now->path == file.identity->path && *now != *file.identity;
}

// True when path is the host file `original` (empty: none).
bool IsFile(platform::Files& files, const std::string& original, const std::string& path) {
  if (original.empty()) return false;
  const std::optional<platform::FileIdentity> now = files.Identify(path);
  return now && now->path == original;
}

// A question before a save or a load: Y goes on; N or Esc keeps things as
// they are.
bool AskBeforeGoingOn(Screen& screen, platform::Input& input, const std::string& question) {
  if (AskYesNo(screen, input, question)) return true;
  ClearMessageLine(screen);  // back in the menu, nothing is asked any more
  return false;
}

// A save over a file the user may not write asks first; Y replaces it.
bool AskAboutReadOnly(Screen& screen, platform::Input& input, platform::Files& files, const std::string& name,
                      const std::string& path) {
  if (files.MayWrite(path)) return true;
  return AskBeforeGoingOn(screen, input, ShortenMiddle(name, 40) + " is read-only! Overwrite (Y/N)?");
}

// The questions about what the load changed of the file at path, in turn;
// false when one was answered no.
bool AskAboutLoadChanges(Screen& screen, platform::Input& input, platform::Files& files, const FileFacts& file,
                         const std::string& path) {
  for (const auto& change : kLoadChanges)
    if (IsFile(files, file.*change.path, path) && !AskBeforeGoingOn(screen, input, change.question)) return false;
  return true;
}

// Writes lines first..last to path under name, which becomes the current
// letter's. A write over the file whose loading changed it is the last to
// ask about that.
void WriteLetter(Screen& screen, platform::Files& files, const Letter& letter, FileFacts& file, const std::string& path,
                 const std::string& name, int first, int last) {
  ClearMessageLine(screen);
  // The count of lines written goes at column 40, what they are written as
  // at column 48.
  ShowMessage(screen, "Saving Letter as " + ShortenMiddle(name, 22));
  ShowCount(screen, 48, FormatLabel(file.format));
  std::vector<std::string FileFacts::*> over;
  for (const auto& change : kLoadChanges)
    if (IsFile(files, file.*change.path, path)) over.push_back(change.path);
  WriteLetterFile(files, path, letter, first, last, file.format,
                  [&](int line) { ShowCount(screen, 40, " " + std::to_string(line)); });
  file.name = name;
  for (const auto member : over) (file.*member).clear();
}

// The directory choices: the key and its pattern ("" = ask for one).
struct ListChoice {
  char key;
  const char* pattern;
};
constexpr ListChoice kListChoices[] = {{'1', "*.*"}, {'2', "FORML.L*"}, {'3', ""}};

}  // namespace

Next FreshLetter(Screen& screen, platform::Input& input, platform::Files& files, platform::JournalStore& store,
                 Document& doc, Session& session, const SuiteConfig& suite, JournalKeeping& journal) {
  NewLetter(doc, NewLetterFormat(session));
  ResetForNewLetter(session);
  RedrawTextArea(screen, doc.letter, doc.view);
  // At start-up this takes the start-up window away; the screen is cleared
  // after it in any case.
  CloseWindow(screen, kStartUpWindow);
  screen.display.ClearScreen();
  if (session.startLetter.empty()) {
    BindJournal(journal, store, "", "", nullptr);
    ClearMessageLine(screen);
    return Next::OpenMainMenu;
  }
  const std::string path = ResolveLetterPath(suite, session.startLetter);
  LockClaim claim(store, journal, path);
  if (!OpenAnyway(screen, input, claim, session.startLetter)) {
    BindJournal(journal, store, "", "", nullptr);
    return Next::OpenMainMenu;
  }
  doc.file.name = session.startLetter;
  LoadLetterFile(screen, input, files, doc.letter, doc.view, doc.file, session.charset, path, session.startLetter);
  BindJournal(journal, store, doc.file.name, path, &claim);
  session.startLetter.clear();
  doc.view.editLine = doc.letter[1];
  ClearMessageLine(screen);
  screen.savedCursorRow = 1;
  screen.savedCursorColumn = 1;
  return Next::RunMenu;
}

void LoadLetterFile(Screen& screen, platform::Input& input, platform::Files& files, Letter& letter, View& view,
                    FileFacts& file, Charset charset, const std::string& path, const std::string& name) {
  // The letter becomes exactly the file: what a shorter file does not fill
  // is blank, not the old letter's tail.
  LoadedLetter loaded;
  {
    const auto opened = OpenLetterForReading(screen, input, files, letter, view, path, name);
    loaded = ReadLetterRecords(*opened, charset, [&](int next) {
      screen.display.SetCursorVisible(false);
      ShowCount(screen, 50, FormatPrintedNumber(next));
    });
  }
  letter = loaded.text;
  file.savedText = letter;
  file.identity = files.Identify(path);
  file.format = loaded.format;
  const std::string loadedPath = file.identity ? file.identity->path : "";
  file.lossyPath = loaded.lost ? loadedPath : "";
  file.recoveryPath.clear();
  file.cutPath = loaded.cut ? loadedPath : "";
  file.splitPath = loaded.split ? loadedPath : "";
  file.endMarkPath = loaded.endMark ? loadedPath : "";
  view.editLine = letter[view.currentLine];
  RedrawTextArea(screen, letter, view);
}

Next SaveWholeLetter(Screen& screen, platform::Input& input, platform::Files& files, const Letter& letter,
                     const SuiteConfig& suite, FileFacts& file) {
  CursorToMessageLine(screen);
  const std::optional<std::string> name = AskSaveName(screen, input, file);
  if (!name) return Next::RunMenu;
  const std::string path = ResolveLetterPath(suite, *name);
  if (ChangedOnDisk(files, file, path) && !AskBeforeGoingOn(screen, input, kChangedOnDiskQuestion))
    return Next::RunMenu;
  if (!AskAboutReadOnly(screen, input, files, *name, path) || !AskAboutLoadChanges(screen, input, files, file, path))
    return Next::RunMenu;
  WriteLetter(screen, files, letter, file, path, *name, 1, LastUsedLine(letter));
  file.savedText = letter;
  file.identity = files.Identify(path);
  // The work kept in a recovery copy is in the letter's file now.
  if (!file.recoveryPath.empty()) files.DiscardRecoveryFile(file.recoveryPath);
  file.recoveryPath.clear();
  return Next::RunMenu;
}

Next SaveLineRange(Screen& screen, platform::Input& input, platform::Files& files, const Letter& letter,
                   const View& view, const SuiteConfig& suite, FileFacts& file) {
  int first = 0, last = 0;
  {
    const LineNumbersWhileAsking overlay(screen, letter, view);
    const Answer firstAnswer = AskAtCursor(screen, input, "Starting line-->");
    if (firstAnswer.cancelled()) return Next::RunMenu;
    first = ReadTypedNumber(firstAnswer.text, FailureStep::SaveLineRange);
    if (first < 1 || first > kLineCapacity) return Next::RunMenu;
    const Answer lastAnswer = AskAtCursor(screen, input, "   End line-->");
    if (lastAnswer.cancelled()) return Next::RunMenu;
    last = ReadTypedNumber(lastAnswer.text, FailureStep::SaveLineRange);
  }
  if (last < first + 1 || last > kLineCapacity) return Next::RunMenu;
  const std::optional<std::string> name = AskSaveName(screen, input, file);
  if (!name) return Next::RunMenu;
  const std::string path = ResolveLetterPath(suite, *name);
  if (!AskAboutReadOnly(screen, input, files, *name, path) || !AskAboutLoadChanges(screen, input, files, file, path))
    return Next::RunMenu;
  WriteLetter(screen, files, letter, file, path, *name, first, last);
  // Our own write over the watched file is no other writer's: the watch
  // goes on from what we wrote.
  const std::optional<platform::FileIdentity> written = files.Identify(path);
  if (file.identity && written && written->path == file.identity->path) file.identity = written;
  return Next::RunMenu;
}

Next LoadLetter(Screen& screen, platform::Input& input, platform::Files& files, platform::UserFiles& userFiles,
                platform::JournalStore& store, Document& doc, Charset charset, const SuiteConfig& suite,
                JournalKeeping& journal, KeptCopies& kept) {
  Letter& letter = doc.letter;
  View& view = doc.view;
  FileFacts& file = doc.file;
  if (LetterChanged(file, letter) && !AskBeforeGoingOn(screen, input, kLoadOverChangesQuestion)) return Next::RunMenu;
  const std::optional<std::string> name = AskLoadName(screen, input);
  if (!name) return Next::RunMenu;
  const std::string path = ResolveLetterPath(suite, *name);
  LockClaim claim(store, journal, path);
  if (!OpenAnyway(screen, input, claim, *name)) return Next::RunMenu;
  LoadLetterFile(screen, input, files, letter, view, file, charset, path, *name);
  // Only a letter that came in gives the next save its name.
  file.name = *name;
  BindJournal(journal, store, *name, path, &claim);
  OfferJournals(screen, input, store, letter, view, file, doc.history, journal);
  OfferKeptCopies(screen, input, files, userFiles, letter, view, file, charset, suite, kept, LetterArrival::Load);
  return Next::RunMenu;
}

Next InsertLetterFile(Screen& screen, platform::Input& input, platform::Files& files, Letter& letter, View& view,
                      const SuiteConfig& suite, Charset charset) {
  Answer typed;
  {
    const LineNumbersWhileAsking overlay(screen, letter, view);
    typed = AskAtCursor(screen, input, "Insert a disk file starting at what line number ");
  }
  if (typed.cancelled()) return Next::RunMenu;
  const int start = RoundToWord(LeadingNumber(typed.text), FailureStep::InsertAtLine);
  if (start < 1 || start > kLineCapacity) return Next::RunMenu;
  const std::optional<std::string> askedName = AskLoadName(screen, input);
  if (!askedName) return Next::RunMenu;
  const std::string& name = *askedName;

  std::vector<std::string> records;
  {
    const auto file = OpenLetterForReading(screen, input, files, letter, view, ResolveLetterPath(suite, name), name);
    records = ReadInsertRecords(*file, charset,
                                [&](int count) { ShowCount(screen, 50, " " + std::to_string(count)); });
  }
  int count = static_cast<int>(records.size());
  bool overwrite = false;
  if (start + count > kLineCapacity + 1 || kLineCapacity - LastUsedLine(letter) < count) {
    CursorToMessageLine(screen);
    ShowMessage(screen, "File too big to insert! Press <Esc> to abort or <ENTER> to try to insert anyway");
    if (WaitKey(screen, input) != key::kEnter) {
      ClearMessageLine(screen);
      return Next::RunMenu;
    }
    if (start + count > kLineCapacity + 1) {
      count = kLineCapacity - start + 1;
      overwrite = true;
    }
  }
  if (!overwrite) InsertBlankLines(letter, start, count);
  for (int i = 0; i < count; ++i) letter.SetLine(start + i, records[static_cast<std::size_t>(i)]);

  view.editLine = letter[view.currentLine];
  RedrawTextArea(screen, letter, view);
  return Next::RunMenu;
}

Next ClearLetter(Screen& screen, platform::Input& input, platform::Files& files, platform::JournalStore& store,
                 Document& doc, Session& session, const SuiteConfig& suite, JournalKeeping& journal) {
  if (!AskYesNo(screen, input, "Clear ENTIRE Letter! Are you sure (Y/N)? ", OtherKeys::MeanNo,
                QuestionShown::AsPrompt)) {
    ClearMessageLine(screen);
    return Next::RunMenu;
  }
  return FreshLetter(screen, input, files, store, doc, session, suite, journal);
}

Next ListFiles(Screen& screen, platform::Input& input, platform::Files& files, const Letter& letter, const View& view,
               TypingModes& modes) {
  RefreshStatusLine(screen, input, view, modes);
  BeginMessageLine(screen);
  screen.display.Print("Press <1> for all files, <2> for Ordeville form letters or <3> for other");
  const Key typed = WaitKey(screen, input);
  const auto choice = std::find_if(std::begin(kListChoices), std::end(kListChoices),
                                   [&](const ListChoice& c) { return typed == key::Char(c.key); });
  if (choice == std::end(kListChoices)) {
    RedrawTextArea(screen, letter, view);
    return Next::RunMenu;
  }
  std::string pattern = choice->pattern;
  if (pattern.empty()) {
    const Answer typed = AskOnMessageLine(screen, input, "Enter DOS file specification--->");
    if (typed.cancelled()) {
      RedrawTextArea(screen, letter, view);
      return Next::RunMenu;
    }
    pattern = typed.text.empty() ? "*.*" : typed.text;
  }

  // The listing scrolls like a DOS listing: a long one leaves its end on screen.
  MakeTextColoursCurrent(screen);
  screen.display.ClearScreen();
  const auto names = WithStep(FailureStep::ListDiskFiles, [&] { return files.ListFiles(pattern); });
  for (const std::string& row : ListingRows(names)) {
    screen.display.Print(row);
    screen.display.PrintNewLine();
  }

  ClearMessageLine(screen);
  PutText(screen, kPressEnterText, MessageRow(screen), 1, screen.palette.current.message);
  WaitKey(screen, input);
  // Back in the menu, that key is no longer asked for.
  ClearMessageLine(screen);
  RedrawTextArea(screen, letter, view);
  return Next::RunMenu;
}

}  // namespace quarlo
