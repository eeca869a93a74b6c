// The undo history as plain values: steps of what changed, typing runs,
// redo, and the limits.

#include <gtest/gtest.h>

#include "editor/text/history.h"

namespace quarlo::testing {
namespace {

// Feeds letters to a History and checks what Undo and Redo make of them, without an editor or a
// screen. Note is given only the letter after a change, so the history compares it with the last
// one it knows, which is blank at first or set by Reset. Undo and Redo change the letter passed
// in, so that letter must match the state the history has reached, and they return a false value
// when no step is left.
Letter With(std::initializer_list<std::pair<int, std::string>> lines) {
  Letter letter;
  for (const auto& [n, text] : lines) letter.SetLine(n, text);
  return letter;
}

TEST(HistoryTest, UndoAndRedoRestoreEachStepAndItsCursor) {
  History history;
  const Letter blank;
  const Letter one = With({{1, "one"}});
  const Letter inserted = With({{1, "one"}, {2, ""}, {3, "two"}});
  // The two places are the cursor before and after the change. Undo gives back the first, Redo the
  // second.
  history.Note(one, ChangeKind::Command, {1, 0}, {1, 3});
  history.Note(inserted, ChangeKind::Command, {2, 0}, {3, 3});

  Letter letter = inserted;
  auto back = history.Undo(letter);
  ASSERT_TRUE(back);
  EXPECT_EQ(letter, one);
  EXPECT_EQ(back->cursor, (CursorPlace{2, 0}));
  EXPECT_EQ(back->firstLine, 2);
  ASSERT_TRUE(history.Undo(letter));
  EXPECT_EQ(letter, blank);
  EXPECT_FALSE(history.Undo(letter));

  auto forward = history.Redo(letter);
  ASSERT_TRUE(forward);
  EXPECT_EQ(letter, one);
  EXPECT_EQ(forward->cursor, (CursorPlace{1, 3}));
  ASSERT_TRUE(history.Redo(letter));
  EXPECT_EQ(letter, inserted);
  EXPECT_FALSE(history.Redo(letter));
}

TEST(HistoryTest, StepsKeepOnlyWhatChangedEvenWhenLinesMove) {
  Letter before;
  for (int i = 1; i <= 300; ++i) before.SetLine(i, "line " + std::to_string(i));
  History history;
  // Makes the 300 lines the starting point. Without it they would count as part of the first step,
  // and the size check below would fail.
  history.Reset(before);
  Letter after = before;
  InsertBlankLines(after, 5, 1);
  history.Note(after, ChangeKind::Command, {5, 0}, {5, 0});
  EXPECT_LT(history.bytes(), 1000u);  // one blank line, not 296 moved ones
  Letter letter = after;
  history.Undo(letter);
  EXPECT_EQ(letter, before);

  // A full letter loses its last line: the lines moved are kept whole.
  for (int i = 301; i <= kLineCapacity; ++i) before.SetLine(i, "line " + std::to_string(i));
  history.Reset(before);
  after = before;
  InsertBlankLines(after, 5, 1);
  history.Note(after, ChangeKind::Command, {5, 0}, {5, 0});
  letter = after;
  history.Undo(letter);
  EXPECT_EQ(letter, before);
}

TEST(HistoryTest, TypingOnOneLineIsOneStepUntilTheLineOrAKindChanges) {
  const struct {
    const char* name;
    // What is passed to Note, in order: the letter, the kind of change and the cursor before and
    // after. A note with an unchanged letter adds no step but still ends a typing run, as the
    // cases of a move and of a command show.
    std::vector<std::tuple<Letter, ChangeKind, CursorPlace, CursorPlace>> notes;
    std::size_t steps;
  } cases[] = {
      {"keys on one line",
       {{With({{1, "a"}}), ChangeKind::Typing, {1, 0}, {1, 1}},
        {With({{1, "ab"}}), ChangeKind::Typing, {1, 1}, {1, 2}},
        {With({{1, "abc"}}), ChangeKind::Typing, {1, 2}, {1, 3}}},
       1},
      {"typing on a line below the text",
       {{With({{10, "x"}}), ChangeKind::Typing, {10, 0}, {10, 1}},
        {With({{10, "xy"}}), ChangeKind::Typing, {10, 1}, {10, 2}}},
       1},
      {"a move to another line ends the run",
       {{With({{1, "a"}}), ChangeKind::Typing, {1, 0}, {1, 1}},
        {With({{1, "a"}}), ChangeKind::Command, {1, 1}, {2, 1}},
        {With({{1, "a"}, {2, "b"}}), ChangeKind::Typing, {2, 1}, {2, 2}}},
       2},
      {"a command on the same line ends the run",
       {{With({{1, "a"}}), ChangeKind::Typing, {1, 0}, {1, 1}},
        {With({{1, "a"}}), ChangeKind::Command, {1, 1}, {1, 1}},
        {With({{1, "ab"}}), ChangeKind::Typing, {1, 1}, {1, 2}}},
       2},
      {"a wrap onto the next line is a step of its own",
       {{With({{1, "a"}}), ChangeKind::Typing, {1, 0}, {1, 1}},
        {With({{1, "a"}, {2, "b"}}), ChangeKind::Typing, {1, 1}, {2, 1}}},
       2},
      {"typed and deleted again leaves nothing",
       {{With({{1, "a"}}), ChangeKind::Typing, {1, 0}, {1, 1}},
        {Letter{}, ChangeKind::Typing, {1, 1}, {1, 0}}},
       0},
  };
  for (const auto& c : cases) {
    History history;
    for (const auto& [letter, kind, from, to] : c.notes) history.Note(letter, kind, from, to);
    // Counted before the loop below, which takes the steps back.
    EXPECT_EQ(history.undoSteps(), c.steps) << c.name;
    // Undo has to start from the letter noted last.
    Letter letter = std::get<0>(c.notes.back());
    while (history.Undo(letter)) {
    }
    EXPECT_EQ(letter, Letter{}) << c.name;  // every step taken back: blank again
  }
}

// After the Undo the history stands at the blank letter, so "b" is a change from blank, and the
// step to "a" no longer leads on from it.
TEST(HistoryTest, ANewChangeAfterUndoDropsTheRedo) {
  History history;
  history.Note(With({{1, "a"}}), ChangeKind::Command, {1, 0}, {1, 1});
  Letter letter = With({{1, "a"}});
  history.Undo(letter);
  EXPECT_EQ(history.redoSteps(), 1u);
  history.Note(With({{1, "b"}}), ChangeKind::Command, {1, 0}, {1, 1});
  EXPECT_EQ(history.redoSteps(), 0u);
  letter = With({{1, "b"}});
  EXPECT_FALSE(history.Redo(letter));
}

TEST(HistoryTest, KeepsAtLeast500StepsAndAtMost4MegabytesDroppingTheOldest) {
  History history;
  for (int i = 1; i <= 1500; ++i)
    history.Note(With({{1, std::to_string(i)}}), ChangeKind::Command, {1, 0}, {1, 0});
  EXPECT_GE(history.undoSteps(), 500u);
  EXPECT_LE(history.undoSteps(), History::kMaxSteps);
  Letter letter = With({{1, "1500"}});
  // The number of steps is taken once, before the loop, because each Undo lowers it.
  for (std::size_t i = 0, n = history.undoSteps(); i < n; ++i) history.Undo(letter);
  // Step i turned i - 1 into i, so taking back n steps leads to 1500 - n. With 1000 steps kept
  // that would be "500". This shows that the steps dropped were the oldest ones.
  EXPECT_EQ(letter, With({{1, std::to_string(1500 - static_cast<int>(history.redoSteps()))}}));

  // Whole-letter steps: the byte limit holds.
  History big;
  // Each letter holds 312 * 79 = 24648 characters and differs from the one before in every line,
  // so 200 of them come to about 4.9 million, more than the limit.
  for (int i = 0; i < 200; ++i) {
    Letter full;
    for (int n = 1; n <= kLineCapacity; ++n) full.SetLine(n, std::string(79, static_cast<char>('a' + i % 26)));
    big.Note(full, ChangeKind::Command, {1, 0}, {1, 0});
  }
  EXPECT_LE(big.bytes(), History::kMaxBytes);
  EXPECT_GT(big.undoSteps(), 50u);
}

}  // namespace
}  // namespace quarlo::testing
