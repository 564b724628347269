#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace quillora::ui {

// A text in the encoding of the file system's paths, not Windows-1252 like
// the captions (ui/caption.h): a written page's path and the notices that
// quote one. The
// bytes are the system's own (UTF-8 on Windows, the locale's encoding on
// Linux); each platform turns them into its toolkit's text in one place
// (qt::toQString, win32::toWide), as it does the captions.
class PathText {
  public:
    PathText() = default;
    explicit PathText(std::string bytes) : bytes_(std::move(bytes)) {}

    const std::string& bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }

    friend bool operator==(const PathText&, const PathText&) = default;
    friend bool operator==(const PathText& text, std::string_view bytes) {
        return text.bytes_ == bytes;
    }

  private:
    std::string bytes_;
};

} // namespace quillora::ui
