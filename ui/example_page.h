#pragma once

#include <string_view>

namespace quillora::ui {

// One example document of a lesson window: the name of the file it is written
// to and its bytes, exactly as written (ASCII, CR LF, no final line break).
struct ExamplePage {
    std::string_view fileName;
    std::string_view document;
};

} // namespace quillora::ui
