#pragma once

#include "app/page_services.h"

#include <functional>
#include <optional>
#include <string>

namespace quillora::qt {

// The desktop's services for the example pages on Qt: the page is written by
// the writer that main hands in (the POSIX one on Linux), and opened through
// the toolkit's desktop services as a file URL of the exact path, with no
// shell in between.
class QtPageServices : public app::PageServices {
  public:
    using Writer = std::function<std::optional<std::string>(const ui::ExamplePage&)>;

    explicit QtPageServices(Writer writer) : writer_(std::move(writer)) {}

    std::optional<std::string> writePage(const ui::ExamplePage& page) override;
    void openPage(const std::string& path, std::function<void(bool opened)> done) override;

  private:
    Writer writer_;
};

} // namespace quillora::qt
