#include "platform/posix/page_file.h"

#include "platform/posix/descriptor.h"
#include "platform/posix/file_replacement.h"
#include "platform/posix/private_folder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace quillora::posix {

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

struct Attempt {
    Replaced replaced;
    std::string path; // when written
};

// Writes the page into the checked folder `name` of `root` and gives its
// path, resolved from the open folder.
Attempt writeInto(int root, const std::string& rootPath, const std::string& name,
                  const ui::ExamplePage& page) {
    const Descriptor folder = openPrivateFolder(root, name);
    if (!folder.valid()) {
        return {{Replaced::Outcome::FolderUnusable, errno}, {}};
    }
    const std::optional<std::string> folderPath = resolvedPath(folder.get(), rootPath + "/" + name);
    if (!folderPath) {
        return {{Replaced::Outcome::FolderUnusable, 0}, {}};
    }
    const std::string fileName(page.fileName);
    Attempt attempt{replaceFile(folder.get(), fileName, page.document), {}};
    if (attempt.replaced.outcome == Replaced::Outcome::Written) {
        attempt.path = *folderPath == "/" ? "/" + fileName : *folderPath + "/" + fileName;
    }
    return attempt;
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
    lastError_ = 0;
    if (!isPlainFileName(page.fileName)) {
        lastError_ = EINVAL;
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
        if (!root.valid() || ::fstat(root.get(), &rootStat) != 0 || !isTrustworthyRoot(rootStat)) {
            continue;
        }
        const std::optional<std::string> resolvedRoot = resolvedPath(root.get(), rootPath);
        if (!resolvedRoot) {
            continue;
        }
        if (!pathFits(*resolvedRoot, page.fileName)) {
            // No handler could open the page there; a shorter root may do.
            lastError_ = ENAMETOOLONG;
            continue;
        }
        Attempt attempt;
        if (!fallbackName_.empty() && fallbackRoot_ == rootPath) {
            // This writer left the private folder of this root for good.
            attempt = writeInto(root.get(), rootPath, fallbackName_, page);
        } else {
            const std::string folder = privateFolderName();
            if (::mkdirat(root.get(), folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
                // A root this user may not write in also takes no fresh folder.
                lastError_ = errno;
                continue;
            }
            attempt = writeInto(root.get(), rootPath, folder, page);
        }
        if (attempt.replaced.outcome == Replaced::Outcome::FolderUnusable) {
            // The folder in use failed: leave it as it is and go on in one of
            // this user's from an earlier run, or else in a fresh one.
            for (const std::string& earlier : earlierFreshFolders(root.get())) {
                if (earlier == fallbackName_ && fallbackRoot_ == rootPath) {
                    continue;
                }
                attempt = writeInto(root.get(), rootPath, earlier, page);
                if (attempt.replaced.outcome != Replaced::Outcome::FolderUnusable) {
                    fallbackRoot_ = rootPath;
                    fallbackName_ = earlier;
                    break;
                }
            }
        }
        if (attempt.replaced.outcome == Replaced::Outcome::FolderUnusable) {
            const std::string fresh = makeFreshFolder(root.get());
            if (fresh.empty()) {
                lastError_ = errno;
                continue;
            }
            attempt = writeInto(root.get(), rootPath, fresh, page);
            if (attempt.replaced.outcome == Replaced::Outcome::Written) {
                fallbackRoot_ = rootPath;
                fallbackName_ = fresh;
            } else {
                // Nothing of the user's is in it; a later write makes another.
                ::unlinkat(root.get(), fresh.c_str(), AT_REMOVEDIR);
            }
        }
        switch (attempt.replaced.outcome) {
        case Replaced::Outcome::Written:
            lastError_ = 0;
            return attempt.path;
        case Replaced::Outcome::WriteFailed:
            lastError_ = attempt.replaced.error;
            if (!isOutOfRoom(lastError_)) {
                // A file-size limit fails every folder alike.
                return std::nullopt;
            }
            break;
        case Replaced::Outcome::FolderUnusable:
            lastError_ = attempt.replaced.error;
            break;
        }
    }
    return std::nullopt;
}

std::optional<std::string> writeExamplePage(const ui::ExamplePage& page,
                                            const std::string& tempRoot) {
    return PageWriter({tempRoot}).write(page);
}

} // namespace quillora::posix
