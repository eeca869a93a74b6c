#pragma once
// Other programs: the suite's programs to hand over to, the address list
// reader, and the environment settings they share.

#include <memory>
#include <optional>
#include <string>

#include "platform/files.h"

namespace platform {

class Programs {
 public:
  virtual ~Programs() = default;

  // ---- Programs: replaces this program by a suite program. Returns only when
  // the program cannot be found or started.
  virtual void StartProgram(const std::string& name) = 0;

  // ---- Address lists for a mail merge.
  // One pass over an address list: `source` (code page 437) is a file
  // path, "sqlite:PATH?..." or "postgresql://...", read by the address
  // reader program; the File gives its record stream. charset: what a file
  // that is not UTF-8 is in. While a read waits for the reader, it asks
  // stopAsked; a yes, or a reader that cannot be started, throws HostError
  // 25 (device fault).
  virtual std::unique_ptr<File> OpenAddressList(const std::string& source, const std::string& charset,
                                                StopAsked stopAsked) = 0;

  // ---- Settings: the value of an environment setting (QUARLO_CHARSET),
  // nothing when it is not set.
  virtual std::optional<std::string> Setting(const std::string& name) = 0;
  // Sets one for the rest of the run (empty: unset), as the preferences
  // panel changes it; what reads it from then on sees the new value.
  virtual void SetSetting(const std::string& name, const std::string& value) = 0;
};

}  // namespace platform
