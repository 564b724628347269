#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillora::win32 {

// What the windows report, by name: clicks of buttons and menu items, the
// close command, and the example object asking to open its page.
class WindowEvents {
  public:
    virtual ~WindowEvents() = default;
    virtual void click(std::string_view window, std::string_view control,
                       std::optional<int> index) = 0;
    virtual void closeCommand(std::string_view window) = 0;
    virtual void openExample(std::string_view window, std::size_t control) = 0;
};

} // namespace quillora::win32
