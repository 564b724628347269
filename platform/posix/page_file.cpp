#include "platform/posix/page_file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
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

// Creates (if needed) and opens this user's private folder in `root`.
// Returns an invalid descriptor when the folder cannot be made or fails the
// check.
Descriptor openPrivateFolder(int root, const std::string& name) {
    const bool created = ::mkdirat(root, name.c_str(), S_IRWXU) == 0;
    if (!created && errno != EEXIST) {
        return Descriptor(-1);
    }
    Descriptor folder(
        ::openat(root, name.c_str(), directoryAccess | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid()) {
        return folder;
    }
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0 || !isPrivateFolder(st)) {
        return Descriptor(-1);
    }
    // A restrictive umask can strip the owner's own bits from a new folder;
    // give them back, to this user only.
    if (created && (st.st_mode & S_IRWXU) != S_IRWXU) {
        if (::fchmodat(root, name.c_str(), S_IRWXU, 0) != 0) {
            return Descriptor(-1);
        }
    }
    return folder;
}

bool writeAll(int fd, std::string_view bytes) {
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

// A name in the private folder that no page uses: only this user can create
// entries there, so the process id and a counter keep concurrent writers of
// this user apart, and O_EXCL skips names left behind by an earlier run.
std::string temporaryName(std::string_view fileName) {
    static std::atomic<unsigned long> counter{0};
    std::string name = ".";
    name += fileName;
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter.fetch_add(1));
    name += ".tmp";
    return name;
}

// Writes `bytes` to a new file in `folder` and renames it to `fileName`.
bool replaceFile(int folder, const std::string& fileName, std::string_view bytes) {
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
            return false;
        }
        // The page is read by the user's browser, so it must stay readable
        // whatever the umask says.
        const bool written = ::fchmod(file.get(), S_IRUSR | S_IWUSR) == 0 &&
                             writeAll(file.get(), bytes) && file.reset();
        if (written && ::renameat(folder, temporary.c_str(), folder, fileName.c_str()) == 0) {
            return true;
        }
        file.reset();
        ::unlinkat(folder, temporary.c_str(), 0);
        return false;
    }
    return false;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    std::string path(folder);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

} // namespace

std::string desktopTemporaryFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] == '/') {
        return tmpdir;
    }
    return "/tmp";
}

std::string privateFolderName() { return "quillora-" + std::to_string(::geteuid()); }

std::optional<std::string> writeExamplePage(const ui::ExamplePage& page,
                                            const std::string& tempRoot) {
    if (!isPlainFileName(page.fileName) || tempRoot.empty() || tempRoot.front() != '/' ||
        tempRoot.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    Descriptor root(::open(tempRoot.c_str(), directoryAccess | O_DIRECTORY | O_CLOEXEC));
    struct stat rootStat {};
    if (!root.valid() || ::fstat(root.get(), &rootStat) != 0 || !isTrustworthyRoot(rootStat)) {
        return std::nullopt;
    }
    const std::string folderName = privateFolderName();
    Descriptor folder = openPrivateFolder(root.get(), folderName);
    const std::string fileName(page.fileName);
    if (!folder.valid() || !replaceFile(folder.get(), fileName, page.document)) {
        return std::nullopt;
    }
    return joinPath(joinPath(tempRoot, folderName), fileName);
}

} // namespace quillora::posix
