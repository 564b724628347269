#pragma once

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
    std::string_view fileName;
    std::string_view document;
    ExamplePicture picture = ExamplePicture::Standard;
    // What a screen reader calls the object.
    std::string_view accessibleName = {};
    // The notice the object shows when the page was saved but nothing could
    // open it: these two texts with the page's path between them.
    std::string_view noticeBeforePath = {};
    std::string_view noticeAfterPath = {};
    // The notice when the page could not be written at all: `notSaved`, then
    // the words for the reason, then `notSavedEnd`. No path: there is none.
    std::string_view notSaved = {};
    const PageWriteReasons* notSavedReasons = nullptr;
    std::string_view notSavedEnd = {};
};

} // namespace quillora::ui
