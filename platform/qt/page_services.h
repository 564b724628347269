#pragma once

#include "app/page_services.h"

#include <functional>
#include <optional>
#include <string>

namespace quillora::qt {

// The desktop's services for the example pages on Qt: the page is written by
// the writer that main hands in (the POSIX one on Linux) and opened by the
// opener that main hands in (the DesktopOpener on Linux). Without an opener
// the page goes to the toolkit's desktop services as a file URL of the exact
// path, with no shell in between.
class QtPageServices : public app::PageServices {
  public:
    using Writer = std::function<std::optional<std::string>(const ui::ExamplePage&)>;
    using Opener =
        std::function<void(const std::string& path, std::function<void(bool opened)> done)>;

    explicit QtPageServices(Writer writer, Opener opener = {})
        : writer_(std::move(writer)), opener_(std::move(opener)) {}

    std::optional<std::string> writePage(const ui::ExamplePage& page) override;
    void openPage(const std::string& path, std::function<void(bool opened)> done) override;

  private:
    Writer writer_;
    Opener opener_;
};

} // namespace quillora::qt
