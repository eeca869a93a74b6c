#pragma once
// The key value the editor reads, and the keys it names: key::kEsc,
// key::Alt('W'), key::F(5), ...

#include "platform/key.h"

namespace quarlo {

using platform::Key;
namespace key = platform::named_keys;

}  // namespace quarlo
