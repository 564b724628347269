#include "platform/posix/posix_page_file.h"

#include "platform/posix/descriptor.h"
#include "platform/posix/file_replacement.h"
#include "platform/posix/private_folder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace quillora::posix {

using ui::PageWriteFailure;

// How one root took the page: written, or where and why not.
struct WriteAttempt {
    Replaced replaced;
    std::string path; // when written
    PageWriteFailure why = PageWriteFailure::Refused;
};

namespace {

// A file name of the page must name an entry of the private folder itself.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The longest path a handler can be given to open, with its final NUL.
constexpr std::size_t longestPath = PATH_MAX;

// Whether a page in a folder of `root` (the private folder, or a fresh one
// with its longer name) has a path that a handler can open.
bool pathFits(const std::string& root, std::string_view fileName) {
    const std::size_t folder = privateFolderName().size() + 13; // "-" and twelve letters
    return root.size() + 1 + folder + 1 + fileName.size() < longestPath;
}

// A write that failed for want of room on this file system may succeed on
// another root's.
bool isOutOfRoom(int error) { return error == ENOSPC || error == EDQUOT; }

// What a failed call's errno means to the user.
PageWriteFailure reasonOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return PageWriteFailure::DiskFull;
    case EFBIG:
        return PageWriteFailure::FileTooLarge;
    case EACCES:
    case EPERM:
    case EROFS:
        return PageWriteFailure::NotAllowed;
    case ENAMETOOLONG:
        return PageWriteFailure::PathTooLong;
    case ENOENT:
    case ENOTDIR:
        return PageWriteFailure::NoTemporaryFolder;
    case EISDIR:
    case ENOTEMPTY:
        return PageWriteFailure::FolderInTheWay;
    default:
        return PageWriteFailure::Refused;
    }
}

// How close a root that failed for this reason came to taking the page: the
// user hears of the closest, since that is the one worth mending.
int closeness(PageWriteFailure why) {
    switch (why) {
    case PageWriteFailure::NoTemporaryFolder:
        return 0;
    case PageWriteFailure::NoPrivateFolder:
        return 1;
    case PageWriteFailure::PathTooLong:
        return 2;
    case PageWriteFailure::NotAllowed:
        return 3;
    case PageWriteFailure::Refused:
        return 4;
    case PageWriteFailure::FolderInTheWay:
        return 5;
    case PageWriteFailure::DiskFull:
        return 6;
    case PageWriteFailure::FileTooLarge:
        return 7;
    }
    return 4;
}

using Outcome = Replaced::Outcome;

WriteAttempt refusedRoot(int error, PageWriteFailure why) {
    return {{Outcome::FolderUnusable, error}, {}, why};
}

// Writes the page into the checked folder `name` of `root` and gives its
// path, resolved from the open folder.
WriteAttempt writeInto(int root, const std::string& rootPath, const std::string& name,
                       const ui::ExamplePage& page) {
    const Descriptor folder = openPrivateFolder(root, name);
    if (!folder.valid()) {
        return refusedRoot(errno, PageWriteFailure::Refused);
    }
    const std::optional<std::string> folderPath = resolvedPath(folder.get(), rootPath + "/" + name);
    if (!folderPath) {
        return refusedRoot(0, PageWriteFailure::Refused);
    }
    const std::string fileName(page.fileName.bytes());
    WriteAttempt attempt{replaceFile(folder.get(), fileName, page.document), {}, {}};
    attempt.why = reasonOf(attempt.replaced.error);
    if (attempt.replaced.outcome == Outcome::Written) {
        attempt.path = *folderPath == "/" ? "/" + fileName : *folderPath + "/" + fileName;
    }
    return attempt;
}

bool isUnusable(const WriteAttempt& attempt) {
    return attempt.replaced.outcome == Outcome::FolderUnusable;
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

ui::PageWrite PageWriter::write(const ui::ExamplePage& page) {
    lastError_ = 0;
    if (!isPlainFileName(page.fileName.bytes())) {
        lastError_ = EINVAL;
        return ui::PageWrite::failed(PageWriteFailure::Refused);
    }
    PageWriteFailure closest = PageWriteFailure::NoTemporaryFolder;
    for (const std::string& rootPath : roots_ ? *roots_ : temporaryRoots()) {
        const WriteAttempt attempt = tryRoot(rootPath, page);
        if (attempt.replaced.outcome == Outcome::Written) {
            lastError_ = 0;
            return ui::PageWrite::written(ui::PathText(attempt.path));
        }
        if (attempt.replaced.error != 0) {
            lastError_ = attempt.replaced.error;
        }
        if (closeness(attempt.why) > closeness(closest)) {
            closest = attempt.why;
        }
        if (attempt.replaced.outcome == Outcome::WriteFailed && !isOutOfRoom(lastError_)) {
            // A file-size limit fails every folder alike.
            break;
        }
    }
    return ui::PageWrite::failed(closest);
}

// Opens and checks one temporary root, then writes into it.
WriteAttempt PageWriter::tryRoot(const std::string& rootPath, const ui::ExamplePage& page) {
    if (rootPath.empty() || rootPath.front() != '/' || rootPath.find('\0') != std::string::npos) {
        return refusedRoot(0, PageWriteFailure::NoTemporaryFolder);
    }
    const Descriptor root(::open(rootPath.c_str(), directoryAccess | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) {
        return refusedRoot(0, reasonOf(errno));
    }
    struct stat rootStat {};
    if (::fstat(root.get(), &rootStat) != 0 || !isTrustworthyRoot(rootStat)) {
        return refusedRoot(0, PageWriteFailure::NoPrivateFolder);
    }
    const std::optional<std::string> resolvedRoot = resolvedPath(root.get(), rootPath);
    if (!resolvedRoot) {
        return refusedRoot(0, PageWriteFailure::Refused);
    }
    if (!pathFits(*resolvedRoot, page.fileName.bytes())) {
        // No handler could open the page there; a shorter root may do.
        return refusedRoot(ENAMETOOLONG, PageWriteFailure::PathTooLong);
    }
    return writeInRoot(root.get(), rootPath, page);
}

// Writes into this user's private folder of a checked root, or into the
// folder this writer already turned to there, or else into a fallback.
WriteAttempt PageWriter::writeInRoot(int root, const std::string& rootPath,
                                     const ui::ExamplePage& page) {
    WriteAttempt attempt;
    if (!fallbackName_.empty() && fallbackRoot_ == rootPath) {
        // This writer left the private folder of this root for good.
        attempt = writeInto(root, rootPath, fallbackName_, page);
    } else {
        const std::string folder = privateFolderName();
        if (::mkdirat(root, folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            // A root this user may not write in also takes no fresh folder.
            return refusedRoot(errno, reasonOf(errno));
        }
        attempt = writeInto(root, rootPath, folder, page);
    }
    return isUnusable(attempt) ? writeInFallback(root, rootPath, page) : attempt;
}

// The folder in use failed: leave it as it is and go on in one of the names
// derived for this user and root, or else in a fresh one.
WriteAttempt PageWriter::writeInFallback(int root, const std::string& rootPath,
                                         const ui::ExamplePage& page) {
    const bool remembered = fallbackRoot_ == rootPath;
    struct stat rootStat {};
    if (::fstat(root, &rootStat) != 0) {
        return refusedRoot(errno, PageWriteFailure::Refused);
    }
    for (const std::string& name : derivedFolderNames(rootStat, ::geteuid())) {
        if (remembered && name == fallbackName_) {
            continue;
        }
        const bool made = ::mkdirat(root, name.c_str(), S_IRWXU) == 0;
        if (!made && errno != EEXIST) {
            return refusedRoot(errno, reasonOf(errno));
        }
        WriteAttempt attempt = writeInto(root, rootPath, name, page);
        if (!isUnusable(attempt)) {
            fallbackRoot_ = rootPath;
            fallbackName_ = name;
            return attempt;
        }
        if (made) {
            ::unlinkat(root, name.c_str(), AT_REMOVEDIR);
        }
    }
    const std::string fresh = makeFreshFolder(root);
    if (fresh.empty()) {
        return refusedRoot(errno, reasonOf(errno));
    }
    WriteAttempt attempt = writeInto(root, rootPath, fresh, page);
    if (attempt.replaced.outcome == Outcome::Written) {
        fallbackRoot_ = rootPath;
        fallbackName_ = fresh;
    } else {
        // Nothing of the user's is in it; a later write makes another.
        ::unlinkat(root, fresh.c_str(), AT_REMOVEDIR);
    }
    return attempt;
}

ui::PageWrite writeExamplePage(const ui::ExamplePage& page, const std::string& tempRoot) {
    return PageWriter({tempRoot}).write(page);
}

} // namespace quillora::posix
