#include "tests/unit/editor_fixture.h"
namespace quarlo::testing {
TEST_F(EditorTest, DebugTmp) {
  StartEditing();
  for (int i = 1; i <= 312; ++i) if (LineText(i) != "") { printf("line %d [%s]\n", i, LineText(i).c_str()); }
  printf("cur %d top %d\n", s.currentLine, s.topLine);
  for (int r = 1; r <= 25; ++r) printf("%s\n", host.Row(r).c_str());
}
}
