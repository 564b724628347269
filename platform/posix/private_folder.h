#pragma once

#include "platform/posix/descriptor.h"
#include "platform/posix/posix_page_file.h"

#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace quillora::posix {

// A temporary root may be shared, but then only with the sticky bit, which
// keeps other users from renaming or removing this user's private folder
// after it has been checked. Its owner is this user or the system.
bool isTrustworthyRoot(const struct stat& st);

// The absolute path of the open directory `fd`, as the kernel names it now,
// or nullopt when it cannot be said as a desktop opener takes a path (valid
// UTF-8). `spelled` is how the caller named it, for a system without /proc.
// Either way the path must lead back to this very directory.
std::optional<std::string> resolvedPath(int fd, const std::string& spelled);

// Opens an existing folder `name` in `root` without following a link and
// checks that it is a directory of this user's that nobody else may enter
// (no group or other bit at all); gives the owner back the permission bits
// it lacks (a umask, or the user who took away the write bit). Returns an
// invalid descriptor when the folder fails the check.
Descriptor openPrivateFolder(int root, const std::string& name);

// Makes a new folder with an unpredictable name, "quillora-<uid>-" and
// twelve letters or digits, mode 0700, in `root` and returns its name, or an
// empty string.
std::string makeFreshFolder(int root);

// Whether `name` is one that makeFreshFolder() makes for this user.
bool isFreshFolderName(const std::string& name);

// The names, in the form makeFreshFolder() gives, that the user `user`
// turns to first in the root `root` (its stat) when the private folder
// there cannot be used: derived from the user id and the root itself, so
// that every run finds the same folder again without listing the root.
// Anyone can work them out, so they are taken only when private to this
// user, like any other folder.
std::vector<std::string> derivedFolderNames(const struct stat& root, uid_t user);

} // namespace quillora::posix
