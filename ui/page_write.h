#pragma once

#include "ui/path_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace quillora::ui {

// Why an example page could not be written, as the page services found it.
// The program turns each into words for the user (PageWriteReasons); the
// services only say which it was.
enum class PageWriteFailure : std::uint8_t {
    // No temporary folder exists at all.
    NoTemporaryFolder,
    // Temporary folders exist, but none that only this user can use (shared
    // without protection, or owned by another user).
    NoPrivateFolder,
    // The temporary folder may not be written to (read only, no permission).
    NotAllowed,
    // The temporary folder's path is so long that no browser could open a
    // page in it.
    PathTooLong,
    // A folder stands at the page's file name and cannot be replaced.
    FolderInTheWay,
    // The disk, or this user's share of it, is full.
    DiskFull,
    // The page is larger than this user may make a file.
    FileTooLarge,
    // Anything else the system refused.
    Refused,
};

inline constexpr std::size_t pageWriteFailureCount =
    static_cast<std::size_t>(PageWriteFailure::Refused) + 1;

// The words for each reason, in the order of PageWriteFailure, each to stand
// in a sentence after "because" or a colon: "there is no folder ...".
using PageWriteReasons = std::array<std::string_view, pageWriteFailureCount>;

// What writing an example page gave: the written file's full path, or why
// nothing was written.
class PageWrite {
  public:
    static PageWrite written(PathText path) {
        return PageWrite(std::move(path), PageWriteFailure::Refused, true);
    }
    static PageWrite failed(PageWriteFailure why) { return PageWrite({}, why, false); }

    // Whether the page was written.
    explicit operator bool() const { return ok_; }
    // The path as the desktop's opener takes it; empty when not written.
    const PathText& path() const { return path_; }
    // Why not; meaningless when written.
    PageWriteFailure failure() const { return failure_; }

  private:
    PageWrite(PathText path, PageWriteFailure why, bool ok)
        : path_(std::move(path)), failure_(why), ok_(ok) {}

    PathText path_;
    PageWriteFailure failure_ = PageWriteFailure::Refused;
    bool ok_ = false;
};

} // namespace quillora::ui
