#include "editor/files/recovery.h"

#include "tests/unit/editor_fixture.h"

#include "editor/commands/movement.h"

namespace quarlo::testing {
namespace {

TEST_F(EditorTest, RecoveryWritesTheLetterAndNeverOverwrites) {
  TempDir dir;
  const auto WriteRecoveryFile = [](Editor& s) {
    return quarlo::WriteRecoveryFile(s.host, LetterWithEditLine(s.letter, s.view), s.file.format,
                                     s.suite.letterDirectory);
  };
  StartEditing();
  EXPECT_EQ(WriteRecoveryFile(s), "");  // a blank letter leaves nothing behind
  SetLine(2, "Dear Sir,   ");
  s.view.editLine = "typed, not stored yet";
  s.view.editLine.resize(kLineWidth, ' ');
  EXPECT_EQ(WriteRecoveryFile(s), "QUARLO.SAV");
  EXPECT_EQ(dir.Read("QUARLO.SAV"), "typed, not stored yet\r\nDear Sir,\r\n");
  EXPECT_EQ(WriteRecoveryFile(s), "QUARLO.SV1");
  EXPECT_EQ(WriteRecoveryFile(s), "QUARLO.SV2");
  EXPECT_EQ(dir.Read("QUARLO.SAV"), "typed, not stored yet\r\nDear Sir,\r\n");
}

}  // namespace
}  // namespace quarlo::testing
