#include "platform/posix/file_replacement.h"

#include "platform/posix/descriptor.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>

#include <dirent.h>
#include <pthread.h>
#include <sys/stat.h>

namespace quillora::posix {

namespace {

// A file-size limit makes the kernel send SIGXFSZ to a write past it, which
// ends the process unless the signal is handled. While this guard lives the
// signal is blocked on this thread, so such a write just fails with EFBIG;
// a signal that the write raised is taken off again before it is unblocked.
class FileSizeSignalGuard {
  public:
    FileSizeSignalGuard() {
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGXFSZ);
        active_ = ::pthread_sigmask(SIG_BLOCK, &block, &previous_) == 0;
    }
    FileSizeSignalGuard(const FileSizeSignalGuard&) = delete;
    FileSizeSignalGuard& operator=(const FileSizeSignalGuard&) = delete;
    ~FileSizeSignalGuard() {
        if (!active_ || sigismember(&previous_, SIGXFSZ) == 1) {
            // The caller had it blocked already; what is pending is theirs.
            if (active_) {
                ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
            }
            return;
        }
        sigset_t pending;
        sigemptyset(&pending);
        if (::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, SIGXFSZ);
            const timespec now{0, 0};
            while (::sigtimedwait(&only, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

  private:
    sigset_t previous_{};
    bool active_ = false;
};

// 0 when every byte was written, else the errno of the failed write.
int writeAll(int fd, std::string_view bytes) {
    const FileSizeSignalGuard guard;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

constexpr std::string_view temporarySuffix = ".tmp";

// A name in the private folder that no page uses: only this user can create
// entries there, so the process id and a counter keep concurrent writers of
// this user apart, and O_EXCL skips names left behind by an earlier run.
// Form: "." <file name> "." <pid> "." <counter> ".tmp".
std::string temporaryName(std::string_view fileName) {
    static std::atomic<unsigned long> counter{0};
    std::string name = ".";
    name += fileName;
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter.fetch_add(1));
    name += temporarySuffix;
    return name;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in a name that temporaryName() makes, or 0 for any other name.
pid_t writerOfTemporary(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(temporarySuffix)) {
        return 0;
    }
    name.remove_prefix(1);
    name.remove_suffix(temporarySuffix.size());
    const std::size_t counterDot = name.rfind('.');
    if (counterDot == std::string_view::npos || !allDigits(name.substr(counterDot + 1))) {
        return 0;
    }
    name = name.substr(0, counterDot);
    const std::size_t pidDot = name.rfind('.');
    const std::string_view pid =
        pidDot == std::string_view::npos ? std::string_view() : name.substr(pidDot + 1);
    if (pidDot == 0 || !allDigits(pid) || pid.size() > 9) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Removes the temporary files that writes of this user left behind when
// they were killed: files of ours by the name temporaryName() makes, whose
// process is gone, or that are older than any write takes even when their
// process id has since been reused. Temporary files of writes going on in
// other processes are left alone.
void sweepStaleTemporaries(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return;
    }
    constexpr time_t staleAfterSeconds = 60 * 60;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = writerOfTemporary(entry->d_name);
        if (writer <= 0) {
            continue;
        }
        struct stat st {};
        if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            continue;
        }
        const bool writerGone = writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH;
        if (writerGone || now - st.st_mtime > staleAfterSeconds) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// Puts the written temporary file in place of a regular file at `fileName`
// by swapping the two names, then removes the old file from the temporary
// name. A rename over an existing file makes ext4 write the new file's data
// out at once (its guard for files replaced by a rename, auto_da_alloc),
// which kept the caller a millisecond and more; a swap does not. False, with
// the temporary file still at its name, where no swap was made: nothing
// regular at the name, or a file system without swaps.
bool swapIntoPlace(int folder, const std::string& temporary, const std::string& fileName) {
    struct stat st {};
    if (::fstatat(folder, fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) ||
        ::renameat2(folder, temporary.c_str(), folder, fileName.c_str(), RENAME_EXCHANGE) != 0) {
        return false;
    }
    if (::unlinkat(folder, temporary.c_str(), 0) == 0) {
        return true;
    }
    // What was swapped out is no file any more (the user put a folder
    // there in between): swapped back, for the rename to deal with. Should
    // that fail, the page is in place all the same.
    return ::renameat2(folder, temporary.c_str(), folder, fileName.c_str(), RENAME_EXCHANGE) != 0;
}

// Moves the written temporary file to `fileName`. An empty folder of this
// user standing at that name (nothing of value in it) is removed first.
bool moveIntoPlace(int folder, const std::string& temporary, const std::string& fileName) {
    if (swapIntoPlace(folder, temporary, fileName) ||
        ::renameat(folder, temporary.c_str(), folder, fileName.c_str()) == 0) {
        return true;
    }
    if (errno != EISDIR) {
        return false;
    }
    struct stat st {};
    if (::fstatat(folder, fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        ::unlinkat(folder, fileName.c_str(), AT_REMOVEDIR) != 0) {
        return false;
    }
    return ::renameat(folder, temporary.c_str(), folder, fileName.c_str()) == 0;
}

// The page is read by the user's browser, so it must stay readable whatever
// the umask says. 0, or the errno of what failed.
int fill(int fd, std::string_view bytes) {
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        return errno;
    }
    return writeAll(fd, bytes);
}

Replaced failed(Replaced::Outcome outcome, int error) { return Replaced{outcome, error}; }

// The whole file, unnamed until now, gets a fresh hidden name and then the
// target's. Nothing when the system cannot give an unnamed file a name
// (no /proc); the caller writes the named way then.
std::optional<Replaced> nameAndMove(int folder, int file, const std::string& fileName) {
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    constexpr int attempts = 16;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::string temporary = temporaryName(fileName);
        if (::linkat(AT_FDCWD, self.c_str(), folder, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            if (errno == ENOENT) {
                return std::nullopt;
            }
            return failed(Replaced::Outcome::FolderUnusable, errno);
        }
        if (moveIntoPlace(folder, temporary, fileName)) {
            return Replaced{Replaced::Outcome::Written, 0};
        }
        const int error = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        return failed(Replaced::Outcome::FolderUnusable, error);
    }
    return failed(Replaced::Outcome::FolderUnusable, EEXIST);
}

// The named way: a fresh hidden name, written, renamed over the target.
Replaced replaceNamed(int folder, const std::string& fileName, std::string_view bytes) {
    constexpr int attempts = 16;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::string temporary = temporaryName(fileName);
        Descriptor file(::openat(folder, temporary.c_str(),
                                 O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC,
                                 S_IRUSR | S_IWUSR));
        if (!file.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return failed(Replaced::Outcome::FolderUnusable, errno);
        }
        int error = fill(file.get(), bytes);
        if (error == 0 && !file.reset()) {
            error = errno;
        }
        if (error == 0 && moveIntoPlace(folder, temporary, fileName)) {
            return Replaced{Replaced::Outcome::Written, 0};
        }
        const bool written = error == 0;
        if (written) {
            error = errno;
        }
        file.reset();
        ::unlinkat(folder, temporary.c_str(), 0);
        return failed(written ? Replaced::Outcome::FolderUnusable : Replaced::Outcome::WriteFailed,
                      error);
    }
    return failed(Replaced::Outcome::FolderUnusable, EEXIST);
}

} // namespace

Replaced replaceFile(int folder, const std::string& fileName, std::string_view bytes) {
    sweepStaleTemporaries(folder);
#ifdef O_TMPFILE
    Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (file.valid()) {
        int error = fill(file.get(), bytes);
        if (error != 0) {
            // Nothing has a name yet: closing the file is all it takes.
            return failed(Replaced::Outcome::WriteFailed, error);
        }
        if (std::optional<Replaced> placed = nameAndMove(folder, file.get(), fileName)) {
            return *placed;
        }
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return failed(Replaced::Outcome::FolderUnusable, errno);
    }
#endif
    return replaceNamed(folder, fileName, bytes);
}

} // namespace quillora::posix
