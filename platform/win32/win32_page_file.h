#pragma once

#include "ui/example_page.h"
#include "ui/page_write.h"

#include <string>
#include <vector>

namespace quillora::win32 {

// The folders an example page may go to, in the order a user would look
// for it: %TEMP%, then %LOCALAPPDATA%\Temp, then what GetTempPathW answers.
// Each with its final backslash, each once; a variable that is not set
// gives none.
std::vector<std::wstring> temporaryRoots();

// Writes the page into the first root that takes it, as a new file beside
// its final name, never following a link or reparse point, then put in
// place of any file of that name in one step, so no reader sees part of a
// page. The full path in UTF-8, or why no root took it: the reason of the
// first root that is there at all, since one that is missing says least.
ui::PageWrite writeExamplePage(const ui::ExamplePage& page, const std::vector<std::wstring>& roots);

} // namespace quillora::win32
