#include "platform/posix/page_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora::posix {

namespace {

// Closes its descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Closes now and reports whether the close succeeded. On Linux the
    // descriptor is gone even when close fails with EINTR, so it is never
    // closed twice.
    bool reset() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR;
    }

  private:
    int fd_;
};

// Directories are opened only to name files relative to them and to fstat
// them. O_PATH needs no read permission on the directory itself, so a folder
// that this user cannot read is still opened, checked and refused on what it
// is, not on what this process happens to be allowed to do with it.
#ifdef O_PATH
constexpr int directoryAccess = O_PATH;
#else
constexpr int directoryAccess = O_RDONLY;
#endif

// A file name of the page must name an entry of the private folder itself.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The temporary root may be shared, but then only with the sticky bit, which
// keeps other users from renaming or removing this user's private folder
// after it has been checked. Its owner is this user or the system.
bool isTrustworthyRoot(const struct stat& st) {
    if (!S_ISDIR(st.st_mode)) {
        return false;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        return false;
    }
    const bool sharedForWriting = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !sharedForWriting || (st.st_mode & S_ISVTX) != 0;
}

bool isPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// How an attempt in one folder ended.
enum class Outcome {
    Written,
    // The folder cannot take the page; another folder may.
    FolderUnusable,
    // Writing the bytes failed (disk full, file-size limit): another folder
    // would fail alike.
    WriteFailed,
};

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3F);
        }
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The absolute path of the open directory `fd`, as the kernel names it now,
// or nullopt when it cannot be said as a desktop opener takes a path (valid
// UTF-8). `spelled` is how the caller named it, for a system without /proc.
// Either way the path must lead back to this very directory.
std::optional<std::string> resolvedPath(int fd, const std::string& spelled) {
    std::string path;
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length > 0 && static_cast<std::size_t>(length) < buffer.size()) {
        path.assign(buffer.data(), static_cast<std::size_t>(length));
    } else {
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(spelled.c_str(), nullptr),
                                                               &std::free);
        if (!real) {
            return std::nullopt;
        }
        path = real.get();
    }
    struct stat opened {};
    struct stat named {};
    if (path.empty() || path.front() != '/' || !isValidUtf8(path) || ::fstat(fd, &opened) != 0 ||
        ::stat(path.c_str(), &named) != 0 || !sameFile(opened, named)) {
        return std::nullopt;
    }
    return path;
}

// Opens an existing folder `name` in `root` and checks that it is private to
// this user; gives the owner back the permission bits it lacks (a umask, or
// the user who took away the write bit). Returns an invalid descriptor when
// the folder fails the check.
Descriptor openPrivateFolder(int root, const std::string& name) {
    Descriptor folder(
        ::openat(root, name.c_str(), directoryAccess | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid()) {
        return folder;
    }
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0 || !isPrivateFolder(st)) {
        return Descriptor(-1);
    }
    if ((st.st_mode & S_IRWXU) != S_IRWXU) {
        // The folder is this user's and closed to everyone else, and in a
        // root where only its owner may rename it, so the name still leads
        // to the folder just checked.
        if (::fchmodat(root, name.c_str(), S_IRWXU, 0) != 0 || ::fstat(folder.get(), &st) != 0 ||
            !isPrivateFolder(st) || (st.st_mode & S_IRWXU) != S_IRWXU) {
            return Descriptor(-1);
        }
    }
    return folder;
}

// Makes a new folder with an unpredictable name, mode 0700, in `root` and
// returns its name, or an empty string.
std::string makeFreshFolder(int root) {
    static constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int attempts = 32;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        unsigned char random[12];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            return {};
        }
        std::string name = privateFolderName() + '-';
        for (const unsigned char byte : random) {
            name += letters[byte % letters.size()];
        }
        if (::mkdirat(root, name.c_str(), S_IRWXU) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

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

bool writeAll(int fd, std::string_view bytes) {
    const FileSizeSignalGuard guard;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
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

// Moves the written temporary file to `fileName`. An empty folder of this
// user standing at that name (nothing of value in it) is removed first.
bool moveIntoPlace(int folder, const std::string& temporary, const std::string& fileName) {
    if (::renameat(folder, temporary.c_str(), folder, fileName.c_str()) == 0) {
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

// Writes `bytes` to a new file in `folder` and renames it to `fileName`.
Outcome replaceFile(int folder, const std::string& fileName, std::string_view bytes) {
    sweepStaleTemporaries(folder);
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
            return Outcome::FolderUnusable;
        }
        // The page is read by the user's browser, so it must stay readable
        // whatever the umask says.
        const bool written = ::fchmod(file.get(), S_IRUSR | S_IWUSR) == 0 &&
                             writeAll(file.get(), bytes) && file.reset();
        if (written && moveIntoPlace(folder, temporary, fileName)) {
            return Outcome::Written;
        }
        file.reset();
        ::unlinkat(folder, temporary.c_str(), 0);
        return written ? Outcome::FolderUnusable : Outcome::WriteFailed;
    }
    return Outcome::FolderUnusable;
}

// Writes the page into the checked folder `name` of `root` and gives its
// path, resolved from the open folder.
Outcome writeInto(int root, const std::string& rootPath, const std::string& name,
                  const ui::ExamplePage& page, std::string& path) {
    const Descriptor folder = openPrivateFolder(root, name);
    if (!folder.valid()) {
        return Outcome::FolderUnusable;
    }
    const std::optional<std::string> folderPath = resolvedPath(folder.get(), rootPath + "/" + name);
    if (!folderPath) {
        return Outcome::FolderUnusable;
    }
    const std::string fileName(page.fileName);
    const Outcome outcome = replaceFile(folder.get(), fileName, page.document);
    if (outcome == Outcome::Written) {
        path = *folderPath == "/" ? "/" + fileName : *folderPath + "/" + fileName;
    }
    return outcome;
}

} // namespace

std::string desktopTemporaryFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] == '/') {
        return tmpdir;
    }
    return "/tmp";
}

std::vector<std::string> temporaryRoots() {
    std::vector<std::string> roots{desktopTemporaryFolder()};
    if (roots.front() != "/tmp") {
        roots.emplace_back("/tmp");
    }
    return roots;
}

std::string privateFolderName() { return "quillora-" + std::to_string(::geteuid()); }

PageWriter::PageWriter(std::vector<std::string> roots) : roots_(std::move(roots)) {}

std::optional<std::string> PageWriter::write(const ui::ExamplePage& page) {
    if (!isPlainFileName(page.fileName)) {
        return std::nullopt;
    }
    const std::vector<std::string> roots = roots_ ? *roots_ : temporaryRoots();
    for (const std::string& rootPath : roots) {
        if (rootPath.empty() || rootPath.front() != '/' ||
            rootPath.find('\0') != std::string::npos) {
            continue;
        }
        const Descriptor root(::open(rootPath.c_str(), directoryAccess | O_DIRECTORY | O_CLOEXEC));
        struct stat rootStat {};
        if (!root.valid() || ::fstat(root.get(), &rootStat) != 0 || !isTrustworthyRoot(rootStat) ||
            !resolvedPath(root.get(), rootPath)) {
            continue;
        }
        std::string folder;
        if (!fallbackName_.empty() && fallbackRoot_ == rootPath) {
            // This writer left the private folder of this root for good.
            folder = fallbackName_;
        } else {
            folder = privateFolderName();
            if (::mkdirat(root.get(), folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
                // A root this user may not write in also takes no fresh folder.
                continue;
            }
        }
        std::string path;
        switch (writeInto(root.get(), rootPath, folder, page, path)) {
        case Outcome::Written:
            return path;
        case Outcome::WriteFailed:
            return std::nullopt;
        case Outcome::FolderUnusable:
            break;
        }
        // The folder in use failed: leave it as it is and go on in a fresh one.
        const std::string fresh = makeFreshFolder(root.get());
        if (fresh.empty()) {
            continue;
        }
        const Outcome outcome = writeInto(root.get(), rootPath, fresh, page, path);
        if (outcome == Outcome::Written) {
            fallbackRoot_ = rootPath;
            fallbackName_ = fresh;
            return path;
        }
        // Nothing of the user's is in it; a later write makes another.
        ::unlinkat(root.get(), fresh.c_str(), AT_REMOVEDIR);
        if (outcome == Outcome::WriteFailed) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> writeExamplePage(const ui::ExamplePage& page,
                                            const std::string& tempRoot) {
    return PageWriter({tempRoot}).write(page);
}

} // namespace quillora::posix
