#pragma once

#include "ui/example_page.h"

#include <optional>
#include <string>

namespace quillora::posix {

// The desktop's temporary folder: TMPDIR when it is set to an absolute path,
// otherwise /tmp.
std::string desktopTemporaryFolder();

// The name of this user's private folder inside a temporary folder,
// "quillora-<uid>" for the effective user id.
std::string privateFolderName();

// Writes `page` as <tempRoot>/<privateFolderName()>/<page.fileName> and
// returns that full path, or nullopt when the page could not be written.
//
// The temporary folder is shared with other users, so the page never goes
// straight to a fixed name there. The private folder is created with mode 0700
// and used only if, opened without following links, it is a directory owned
// by this user that nobody else may enter; an existing folder that fails the
// check is left alone and the call fails. The page is written to a fresh name
// in that folder and renamed over the target name, so a reader of the target
// sees a whole old page or a whole new page, and whatever stood at the target
// name (a link, a FIFO) is replaced, never followed or opened. A folder
// standing at the target name makes the call fail. On failure no temporary
// file is left behind.
std::optional<std::string> writeExamplePage(const ui::ExamplePage& page,
                                            const std::string& tempRoot);

} // namespace quillora::posix
