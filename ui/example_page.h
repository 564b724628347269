#pragma once

#include "ui/caption.h"
#include "ui/page_write.h"

#include <cstdint>
#include <string_view>

namespace quillora::ui {

// The picture an example object shows for its page. Wide is for a file name
// too long for the standard picture.
enum class ExamplePicture : std::uint8_t { Standard, Wide };

// One example document of a lesson window: the name of the file it is written
// to, its bytes, exactly as written (ASCII, CR LF, no final line break), the
// picture that stands for it, and the texts of the object that opens it.
struct ExamplePage {
    // The object shows the file's name under its icon. It is ASCII, so its
    // bytes are the same name in Windows-1252 and in the file system's
    // encoding, and the page writers take them as they are.
    Caption fileName;
    std::string_view document;
    ExamplePicture picture = ExamplePicture::Standard;
    // What a screen reader calls the object.
    Caption accessibleName = {};
    // The notice the object shows when the page was saved but nothing could
    // open it: these two texts with the page's path between them. They and
    // the texts of a failed write become part of a path's text, so they
    // keep to ASCII, the same bytes in Windows-1252 and in any encoding of
    // the file system's.
    std::string_view noticeBeforePath = {};
    std::string_view noticeAfterPath = {};
    // The notice when the page could not be written at all: `notSaved`, then
    // the words for the reason, then `notSavedEnd`. No path: there is none.
    std::string_view notSaved = {};
    const PageWriteReasons* notSavedReasons = nullptr;
    std::string_view notSavedEnd = {};
};

} // namespace quillora::ui
