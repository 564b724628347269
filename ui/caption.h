#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillora::ui {

// A text of the program as its windows show it: captions, menu items,
// window titles and what a screen reader is told, in Windows-1252 bytes
// (0x85 is the ellipsis, 0x92 the closing quote). It is a view, like
// std::string_view, made from a literal of the source at compile time, so
// the descriptions stay constant tables; a text made while the program runs
// is a CaptionText. It never becomes a path's text or any other string
// without saying so: each platform turns it into its toolkit's text in one
// function (qt::toQString, win32::toWide), the line breaker and the painter
// work on its bytes().
class Caption {
  public:
    constexpr Caption() = default;
    // Implicit, so that a table row's literal is its caption as it stands.
    template <std::size_t N> consteval Caption(const char (&literal)[N]) : bytes_(literal, N - 1) {}
    // Bytes joined at compile time (content/concat.h).
    consteval explicit Caption(std::string_view bytes) : bytes_(bytes) {}

    constexpr std::string_view bytes() const { return bytes_; }
    constexpr std::size_t size() const { return bytes_.size(); }
    constexpr bool empty() const { return bytes_.empty(); }
    // Part of the text: a line of a label, or a character.
    constexpr Caption substr(std::size_t at, std::size_t count = std::string_view::npos) const {
        return Caption(Bytes{bytes_.substr(at, count)});
    }
    // Without the blanks at either end.
    constexpr Caption trimmed() const {
        const std::size_t first = bytes_.find_first_not_of(' ');
        if (first == std::string_view::npos)
            return {};
        return substr(first, bytes_.find_last_not_of(' ') - first + 1);
    }

    friend constexpr bool operator==(Caption a, Caption b) { return a.bytes_ == b.bytes_; }

  private:
    friend class CaptionText;
    struct Bytes {
        std::string_view bytes;
    };
    constexpr explicit Caption(Bytes part) : bytes_(part.bytes) {}

    std::string_view bytes_;
};

// A caption made while the program runs, which owns its bytes: one that a
// handler put in place of a label's, or a name put together for a screen
// reader. It reads as a Caption for as long as it lives.
class CaptionText {
  public:
    CaptionText() = default;
    // The same text, kept.
    CaptionText(Caption text) : bytes_(text.bytes()) {}

    // Read as a view, like std::string as std::string_view.
    operator Caption() const { return Caption(Caption::Bytes{bytes_}); }
    Caption view() const { return *this; }
    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    CaptionText& operator+=(Caption more) {
        bytes_ += more.bytes();
        return *this;
    }
    friend CaptionText operator+(CaptionText a, Caption b) { return a += b; }

    friend bool operator==(const CaptionText& a, const CaptionText& b) = default;
    friend bool operator==(const CaptionText& a, Caption b) { return a.view() == b; }

  private:
    std::string bytes_;
};

} // namespace quillora::ui
