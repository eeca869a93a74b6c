#pragma once
// Commands whose part of the editor is not built yet end here: they do
// nothing and go on where the command would end.
#include "editor/core/flow.h"

namespace quarlo {
inline Next NotYetBuilt(Next whereTheCommandEnds) { return whereTheCommandEnds; }
}  // namespace quarlo
