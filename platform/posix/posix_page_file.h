#pragma once

#include "ui/example_page.h"
#include "ui/page_write.h"

#include <optional>
#include <string>
#include <vector>

namespace quillora::posix {

// The desktop's temporary folder: TMPDIR when it is set to an absolute path,
// otherwise /tmp.
std::string desktopTemporaryFolder();

// The temporary folders to write pages into, in the order they are tried:
// desktopTemporaryFolder(), then /tmp when that is another folder.
std::vector<std::string> temporaryRoots();

// The name of this user's private folder inside a temporary folder,
// "quillora-<uid>" for the effective user id.
std::string privateFolderName();

// Writes example pages into this user's private folder in the first usable
// temporary root and returns the written file's full path.
//
// The temporary folder is shared with other users, so the page never goes
// straight to a fixed name there:
// - A root is used only if it is a directory owned by this user or the
//   system that others may not write to, or only with the sticky bit set.
// - The private folder <root>/quillora-<uid> is created with mode 0700 and
//   used only if, opened without following links, it is a directory owned by
//   this user that nobody else may enter: not even a group or other bit
//   (0750, 0770) is taken as it is, since others may have been inside. The
//   owner's own permission bits are given back when they are missing.
// - When the private folder fails that check (another user made something at
//   its name first, or it is open to others) it is left alone, not followed,
//   and the page goes into a folder "quillora-<uid>-" and twelve letters in
//   the same root. The first few such names are derived from the user and
//   the root, so a later run finds the same folder again without listing
//   the root, however many entries others put there; when another user holds
//   all of those as well, a fresh one with a random name is made, mode 0700.
//   This writer keeps to its folder from then on. The same happens when the
//   page cannot be put in the private folder (a non-empty folder stands at
//   its name; an empty one of the user's own is removed).
// - The page gets its name only once it is whole, by a rename over the
//   target name, so a reader of the target sees a whole old page or a whole
//   new page, and whatever stood at the target name (a link, a FIFO) is
//   replaced, never followed or opened (see replaceFile).
// - The returned path names the folder that was opened and checked, resolved
//   from the open folder itself: no symbolic link in it can be re-pointed to
//   send a reader elsewhere. A root whose resolved path is not valid UTF-8,
//   which openers cannot pass on faithfully, is skipped like an unusable one,
//   and so is one so long that the page's path would pass PATH_MAX, which no
//   handler could open.
// - A root that is missing, unusable, unwritable or full gives way to the
//   next.
// - A failed write (a full disk, a file-size limit) fails the call without
//   killing the process and leaves no temporary file and any older page
//   whole; only a full file system lets the next root be tried.
struct WriteAttempt;

class PageWriter {
  public:
    // Tries temporaryRoots() as they are at each write.
    PageWriter() = default;
    // Tries these roots, in this order.
    explicit PageWriter(std::vector<std::string> roots);

    // The written page's path, or why it was not written: of the roots
    // tried, the reason of the one that came closest to taking the page.
    ui::PageWrite write(const ui::ExamplePage& page);

    // Why the last write failed: the errno of the failing call (ENOSPC for
    // a full disk, EFBIG past a file-size limit), 0 when no temporary root
    // could be used at all or the last write succeeded.
    int lastError() const { return lastError_; }

  private:
    WriteAttempt tryRoot(const std::string& rootPath, const ui::ExamplePage& page);
    WriteAttempt writeInRoot(int root, const std::string& rootPath, const ui::ExamplePage& page);
    WriteAttempt writeInFallback(int root, const std::string& rootPath,
                                 const ui::ExamplePage& page);

    std::optional<std::vector<std::string>> roots_;
    // The folder used in place of the private folder of the root
    // fallbackRoot_, once that could not be used; empty until then.
    std::string fallbackRoot_;
    std::string fallbackName_;
    int lastError_ = 0;
};

// Writes `page` with a writer of its own for the single root `tempRoot`.
ui::PageWrite writeExamplePage(const ui::ExamplePage& page, const std::string& tempRoot);

} // namespace quillora::posix
