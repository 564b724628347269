#pragma once

#include <ctime>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace quillora::xdg {

// Far above any real list, cache, MIME database file or desktop entry.
inline constexpr off_t largestSettingsFile = 32 * 1024 * 1024;

// Whether `st`, the stat of the file at `path` (or open as `fd`), is a file
// the lookup may read: a regular file within the size bound, not on a
// pseudo file system such as /proc or /sys, whose files claim a size of 0
// and may never end.
bool isSafeFile(const std::string& path, const struct stat& st);
bool isSafeFile(int fd, const struct stat& st);

// A file that is missing or cannot be looked at is skipped by the lookup as
// well; one that is there, reached through links, must be safe.
bool fileIsReadable(const std::string& path);

// Which file a path named and how it was when looked at: when it changes,
// so may what it holds.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& other) const;
};
FileStamp stampOf(const struct stat& st);

// A reading of the clock the kernel stamps a change with: its last tick
// (CLOCK_REALTIME_COARSE), so that changes within one tick get the same
// times.
timespec fileClockNow();

// Whether both of `stamp`'s times are older than `moment`, a reading of
// fileClockNow taken before the file was looked at. Only then does a change
// made after the look give the file other times: one made in the same tick
// as the stamp's times keeps them, and what was found of the file must be
// looked at again.
bool settledBefore(const FileStamp& stamp, const timespec& moment);

// A folder as a walk went through it; `there` is false for one that was
// missing. A folder's modification time changes whenever an entry is made,
// removed or renamed in it.
struct FolderStamp {
    std::string path;
    bool there = false;
    FileStamp stamp;
    bool operator==(const FolderStamp& other) const {
        return path == other.path && there == other.there && stamp == other.stamp;
    }
};
FolderStamp folderStamp(const std::string& path);

// Whether the folder at `path` lies on a pseudo file system.
bool onPseudoFileSystem(const std::string& path);

} // namespace quillora::xdg
