#pragma once

#include <string>
#include <string_view>

namespace quillora::posix {

// How putting a file into a folder ended.
struct Replaced {
    enum class Outcome {
        Written,
        // The folder cannot take the file; another folder may.
        FolderUnusable,
        // Writing the bytes failed (disk full, file-size limit).
        WriteFailed,
    };
    Outcome outcome = Outcome::FolderUnusable;
    int error = 0; // the errno of the call that failed
};

// Puts `bytes` into the folder `folder` (a descriptor) under `fileName`,
// mode 0600 whatever the umask, so that a reader of that name sees a whole
// old file or a whole new one, and whatever stood at the name (a link, a
// FIFO, an empty folder of this user's) is replaced, never followed or
// opened.
//
// The bytes go into a file without a name (O_TMPFILE) that gets one only
// when it is whole, then takes the target's place by a rename; where the
// file system has no such files, into a fresh hidden name in the folder.
// Hidden files that an earlier, killed write of this user left there are
// removed first. A failed write leaves no file behind and an older file at
// the name whole. A file-size limit makes the write fail, never ends the
// process.
Replaced replaceFile(int folder, const std::string& fileName, std::string_view bytes);

} // namespace quillora::posix
