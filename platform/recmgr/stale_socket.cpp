/*
 * Judges from file metadata whether a leftover socket may be removed, giving the first objection
 * found: file type, then its owner, then the directory's owner.
 */
#include "platform/recmgr/stale_socket.h"

namespace recmgr {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/run/x.sock" gives "/run"; "/x.sock" would give an empty string without the root case.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> StaleSocketRefusal(const struct stat& file,
                                              const struct stat& directory, uid_t user) {
  if (!S_ISSOCK(file.st_mode)) return "exists and is not a socket";
  if (file.st_uid != user) return "is another user's socket";
  if (directory.st_uid != user) return "is in another user's directory";
  return std::nullopt;
}

}  // namespace recmgr
