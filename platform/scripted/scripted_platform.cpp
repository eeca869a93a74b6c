/*
 * Plays a script of keys, pastes, mouse reports, notices, resizes and pauses to the program under
 * test, and records what it prints and starts. Whatever is not a key carries its place as a count
 * of script keys, keysRead_ + keys_.size() when queued, and falls due by comparison with
 * keysRead_. Script keys are taken through NextKey, which moves that count and the clock. Print
 * runs and files opened for writing are wrapped so that a chosen write can fail; they refer back
 * to the platform, which must outlive them.
 */
#include "platform/scripted/scripted_platform.h"

#include <algorithm>

#include "platform/spell/hunspell_dictionary.h"

namespace platform {

ScriptedPlatform::ScriptedPlatform(int rows) : HostBase(rows) {
  journalPlaces_.on = false;
#ifdef QUARLO_SOURCE_DATA_DIR
  dataDirectory = QUARLO_SOURCE_DATA_DIR "/";
#endif
}

void ScriptedPlatform::Type(const std::string& text) {
  for (char c : text) keys_.push_back(std::string(1, c));
}

void ScriptedPlatform::ApplyDueResizes() {
  // The test is <= because plain key reads may have moved the count on; several resizes queued at
  // one place are applied in their order.
  while (!resizes_.empty() && resizes_.front().keysBefore <= keysRead_) {
    const int rows = resizes_.front().rows;
    resizes_.pop_front();
    ChangeHeight(rows);
  }
}

std::string ScriptedPlatform::NextKey() {
  ApplyDueResizes();
  // Runs before the queue is chosen, so a key the hook types ahead is returned by this very read.
  if (beforeKeyRead) beforeKeyRead();
  // Typed-ahead keys first; only the script's keys count for the events
  // placed among them.
  const bool ahead = !typedAhead_.empty();
  std::deque<std::string>& from = ahead ? typedAhead_ : keys_;
  // A script that has run out ends the read by an exception, before the count or the clock moves.
  if (from.empty()) throw InputClosed{};
  std::string k = from.front();
  from.pop_front();
  if (!ahead) ++keysRead_;
  clock += keyInterval;
  if (k == key::kIns) ToggleInsertFlag();
  return k;
}

// A poll never reports that nothing is waiting: it takes the next key as a wait does, or throws
// InputClosed.
std::string ScriptedPlatform::PollKey() { return NextKey(); }
std::string ScriptedPlatform::WaitKey() { return NextKey(); }
// Unlike NextKey, this leaves the clock, keysRead_ and the Insert flag alone and does not call
// beforeKeyRead.
std::string ScriptedPlatform::PollKeyNow() {
  std::deque<std::string>& from = typedAhead_.empty() ? keysDuringRun : typedAhead_;
  if (from.empty()) return "";
  std::string k = from.front();
  from.pop_front();
  return k;
}

void ScriptedPlatform::Paste(const std::string& text, std::size_t leftOut) {
  // With 2 keys read and 3 still queued the place is 5, so the paste is due once those 3 are read
  // and before any key queued later.
  events_.push_back({keysRead_ + keys_.size(), {InputEvent::Kind::kPaste, "", text, {}, leftOut}});
}

void ScriptedPlatform::Mouse(const MouseEvent& report) {
  events_.push_back({keysRead_ + keys_.size(), {InputEvent::Kind::kMouse, "", "", report}});
}

void ScriptedPlatform::Notice(const std::string& text) {
  events_.push_back({keysRead_ + keys_.size(), {InputEvent::Kind::kNotice, "", text, {}}});
}

InputEvent ScriptedPlatform::WaitEvent() {
  ApplyDueResizes();
  // Reports the key reads went past are gone.
  while (!events_.empty() && events_.front().keysBefore < keysRead_) events_.pop_front();
  // An event due here goes before the next key, even one typed ahead. NextKey is not reached on
  // this path, so the hook is called here.
  if (!events_.empty() && events_.front().keysBefore == keysRead_) {
    if (beforeKeyRead) beforeKeyRead();
    InputEvent e = std::move(events_.front().event);
    events_.pop_front();
    return e;
  }
  return {InputEvent::Kind::kKey, NextKey(), "", {}};
}

std::optional<InputEvent> ScriptedPlatform::PollEvent() { return WaitEvent(); }

void ScriptedPlatform::Idle(double seconds) { idles_.push_back({keysRead_ + keys_.size(), seconds}); }

std::optional<InputEvent> ScriptedPlatform::PollEventWithin(int maxWaitMs) {
  while (!idles_.empty() && idles_.front().keysBefore < keysRead_) idles_.pop_front();
  // Keys typed ahead end the wait at once; the pause stays queued and can still be waited through
  // while keysRead_ is unchanged.
  if (idles_.empty() || idles_.front().keysBefore != keysRead_ || !typedAhead_.empty()) return WaitEvent();
  if (beforeKeyRead) beforeKeyRead();
  ScriptedIdle& idle = idles_.front();
  // A negative limit waits out the whole pause. Otherwise a pause of 1 s read with a limit of 300
  // ms takes four calls, of 0.3, 0.3, 0.3 and 0.1 s, each returning nothing.
  const double waited = maxWaitMs < 0 ? idle.seconds : std::min(idle.seconds, maxWaitMs / 1000.0);
  clock += waited;
  idle.seconds -= waited;
  // The tolerance absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1e-16, which would
  // otherwise cost one more empty read.
  if (idle.seconds <= 1e-9) idles_.pop_front();
  return std::nullopt;
}

void ScriptedPlatform::DiscardPendingKeys() {
  // The script stands for keys typed when they are asked for, so only the
  // keys typed ahead are waiting.
  discardedKeys_ += static_cast<int>(typedAhead_.size());
  typedAhead_.clear();
}

namespace {
// Counts writes and fails the chosen one, for the disk-full and device-error
// paths of the tests.
class FaultyFile : public File {
 public:
  FaultyFile(std::unique_ptr<File> inner, std::function<void()> onWrite)
      : inner_(std::move(inner)), onWrite_(std::move(onWrite)) {}
  std::size_t Read(void* b, std::size_t n) override { return inner_->Read(b, n); }
  void Write(const void* d, std::size_t n) override {
    // The hook throws before the inner file is touched, so none of the failing write's bytes reach
    // it.
    onWrite_();
    inner_->Write(d, n);
  }
  std::size_t ReadAt(std::uint64_t o, void* b, std::size_t n) override { return inner_->ReadAt(o, b, n); }
  void Commit() override { inner_->Commit(); }

 private:
  std::unique_ptr<File> inner_;
  std::function<void()> onWrite_;
};

// Appends each run's bytes to the host's one printerBytes string; start_ marks where this run
// begins, so Finish can cut out its own part.
class RecordingPrinter : public PrintRun {
 public:
  RecordingPrinter(ScriptedPlatform& host, int& seen, StopAsked stopAsked, ProgressShown progressShown,
                   bool letterhead)
      : host_(host), seen_(seen), stopAsked_(std::move(stopAsked)), progressShown_(std::move(progressShown)),
        start_(host.printerBytes.size()), letterhead_(letterhead) {}
  // Counts the run as closed even when a write or Finish threw, or Finish was never called.
  ~RecordingPrinter() override { ++host_.printRunsClosed; }
  void Write(const std::string& bytes) override {
    WaitWhileBusy();
    // The count moves only while the seam is on, and goes on from run to run. A failing write
    // records nothing.
    if (host_.failNthPrinterWrite > 0 && ++seen_ == host_.failNthPrinterWrite)
      throw HostError{host_.failPrinterCode};
    host_.printerBytes += bytes;
  }
  void WritePart(print::LinePart part, const std::string& bytes) override {
    // Marks are half-open ranges into the whole of printerBytes. If Write throws, no mark is left
    // behind.
    const std::size_t begin = host_.printerBytes.size();
    Write(bytes);
    if (part != print::LinePart::kText) host_.printerParts.push_back({part, begin, host_.printerBytes.size()});
  }
  PrintReport Finish() override {
    WaitWhileBusy();
    // Comes after the busy wait, so a stop asked for there wins over the command's failure.
    if (host_.printerCommandFailure.code != 0) throw host_.printerCommandFailure;
    const std::string run = host_.printerBytes.substr(start_);
    if (!host_.printerSetup.rendered)
      return {host_.printerWhere.value_or(PrintReport::Where::kFile), host_.printerTarget.value_or("LPT1.PRN"), 0,
              run.size()};
    for (const RenderProgress& progress : host_.renderProgress) {
      if (progressShown_) progressShown_(progress);
      if (host_.whileRendering) host_.whileRendering();
      ++host_.printerStopsAsked;
      if (stopAsked_()) throw HostError{dos_error::kDeviceFault, "the PDF run was stopped"};
    }
    std::vector<print::PartMark> marks;
    // Drops the marks of earlier runs and shifts the rest to this run's start: with start_ at 100,
    // a mark from 120 to 130 becomes 20 to 30.
    for (const print::PartMark& mark : host_.printerParts)
      if (mark.begin >= start_) marks.push_back({mark.part, mark.begin - start_, mark.end - start_});
    // A copy, so this job's letterhead choice does not stay in printerSetup for later runs.
    print::LayoutOptions layout = host_.printerSetup.layout;
    layout.letterhead = letterhead_;
    const int pages = static_cast<int>(print::LayOut(print::ReadEscP(run, marks), layout).pages.size());
    return {host_.printerWhere.value_or(PrintReport::Where::kPdfFile),
            host_.printerTarget.value_or("/home/ann/letters/LETTER.pdf"), pages, 0};
  }

 private:
  // The asks are made afresh for each write and for Finish: with printerBusyAsks at 3, two writes
  // and the end make 9.
  void WaitWhileBusy() {
    for (int i = 0; i < host_.printerBusyAsks; ++i) {
      ++host_.printerStopsAsked;
      if (stopAsked_()) throw HostError{dos_error::kDeviceFault};
    }
  }

  ScriptedPlatform& host_;
  int& seen_;
  StopAsked stopAsked_;
  ProgressShown progressShown_;
  std::size_t start_;
  bool letterhead_;
};
}  // namespace

std::unique_ptr<File> ScriptedPlatform::OpenForReading(const std::string& dosName) {
  // Checked before the name is looked at, so the file need not exist; it applies to each open
  // until the code is 0 again.
  if (failOpenForReadingCode != 0) throw HostError{failOpenForReadingCode};
  return HostBase::OpenForReading(dosName);
}

std::unique_ptr<File> ScriptedPlatform::OpenForWriting(const std::string& dosName) {
  auto inner = HostBase::OpenForWriting(dosName);
  return std::make_unique<FaultyFile>(std::move(inner), [this] {
    // One counter serves all the files: with failNthWrite at 2, a write to one file passes, the
    // next to another fails, and a third passes again.
    if (failNthWrite > 0 && ++writesSeen_ == failNthWrite) throw HostError{failWriteCode};
  });
}

std::unique_ptr<PrintRun> ScriptedPlatform::OpenPrinter(const PrintJob& job, StopAsked stopAsked,
                                                        ProgressShown progressShown) {
  ++printRunsOpened;
  printRunTitles.push_back(job.title);
  printJobs.push_back(job);
  return std::make_unique<RecordingPrinter>(*this, printerWritesSeen_, std::move(stopAsked),
                                            std::move(progressShown), job.letterhead);
}

// Never returns normally: a listed name ends in ProgramReplaced, another in a file-not-found
// error, and both are recorded first.
void ScriptedPlatform::StartProgram(const std::string& name) {
  programsStarted.push_back(name);
  for (const auto& available : availablePrograms)
    if (available == name) throw ProgramReplaced{name};
  throw HostError{dos_error::kFileNotFound};
}

std::optional<std::string> ScriptedPlatform::Setting(const std::string& name) {
  const auto it = settings.find(name);
  if (it == settings.end()) return std::nullopt;
  return it->second;
}

// Columns count from 1, so the row is read from column 1 to kScreenColumns.
std::string ScriptedPlatform::Row(int row) const { return Text(row, 1, kScreenColumns); }

std::string ScriptedPlatform::Text(int row, int column, int length) const {
  std::string out;
  for (int i = 0; i < length; ++i) out += static_cast<char>(Character(row, column + i));
  return out;
}

int ScriptedPlatform::Character(int row, int column) const {
  return CellAt(row, column).character;
}
int ScriptedPlatform::Attribute(int row, int column) const {
  return CellAt(row, column).attribute;
}

std::unique_ptr<Dictionary> ScriptedPlatform::OpenDictionary(const std::string& language) {
  return spell::OpenHunspell(dictionaryDirectories, language);
}

}  // namespace platform
