// Whether the stand-in may remove the file it finds at its socket path. A
// socket that nothing answers on is left by a stand-in that is gone; it is
// removed only when it, and the directory it is in, are this user's, so a
// path that names another user's socket never takes it over.
#pragma once

#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace recmgr {

// The directory a path names its file in: "." for a bare name.
std::string DirectoryOf(const std::string& path);

// Why the file (from lstat) in the directory (from stat) must not be removed
// by user, as words that follow its path in a message; nullopt when it may.
std::optional<std::string> StaleSocketRefusal(const struct stat& file,
                                              const struct stat& directory, uid_t user);

}  // namespace recmgr
