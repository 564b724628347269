/*
 * Judges by metadata alone whether a file may be read, and takes stamps that show whether a file
 * or folder has changed. The isSafeFile checks use the caller's stat result and ask the system
 * only for the file system's type. Stamps compare by identity, size and times, and settledBefore
 * tells whether one can be relied on later.
 */
#include "platform/xdg/settings_files.h"

#include <linux/magic.h>
#include <sys/statfs.h>

namespace quillora::xdg {

namespace {

// The kernel's own file systems, whose files are no settings.
bool isPseudo(const struct statfs& fs) {
    // Some magic numbers, such as BPF_FS_MAGIC, do not fit a signed 32-bit integer, so the
    // comparison is made unsigned.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
        return true;
    default:
        return false;
    }
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool isOlder(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool isRegularWithinBound(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size <= largestSettingsFile;
}

} // namespace

bool isSafeFile(const std::string& path, const struct stat& st) {
    struct statfs fs {};
    return isRegularWithinBound(st) && ::statfs(path.c_str(), &fs) == 0 && !isPseudo(fs);
}

bool isSafeFile(int fd, const struct stat& st) {
    struct statfs fs {};
    // Asks about the open file itself, whatever its path names by now.
    return isRegularWithinBound(st) && ::fstatfs(fd, &fs) == 0 && !isPseudo(fs);
}

bool fileIsReadable(const std::string& path) {
    struct stat st {};
    // Links are followed, so a dangling one counts as missing.
    if (::stat(path.c_str(), &st) != 0) {
        return true;
    }
    return isSafeFile(path, st);
}

bool FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

FileStamp stampOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

timespec fileClockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

bool settledBefore(const FileStamp& stamp, const timespec& moment) {
    return isOlder(stamp.modified, moment) && isOlder(stamp.changed, moment);
}

FolderStamp folderStamp(const std::string& path) {
    FolderStamp folder{path, false, {}};
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // A missing folder keeps the zeroed stamp, so two looks at it compare equal.
        folder.there = true;
        folder.stamp = stampOf(st);
    }
    return folder;
}

bool onPseudoFileSystem(const std::string& path) {
    struct statfs fs {};
    // Unlike in isSafeFile, a failing statfs does not count against the path here.
    return ::statfs(path.c_str(), &fs) == 0 && isPseudo(fs);
}

} // namespace quillora::xdg
