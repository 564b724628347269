#pragma once

#include <cstdint>
#include <string_view>

namespace quillora::ui {

// The picture an example object shows for its page. Wide is for a file name
// too long for the standard picture.
enum class ExamplePicture : std::uint8_t { Standard, Wide };

// One example document of a lesson window: the name of the file it is written
// to, its bytes, exactly as written (ASCII, CR LF, no final line break), and
// the picture that stands for it.
struct ExamplePage {
    std::string_view fileName;
    std::string_view document;
    ExamplePicture picture = ExamplePicture::Standard;
};

} // namespace quillora::ui
