#pragma once

#include "ui/caption.h"

#include <ostream>

namespace quillora::ui {

// A caption in a test's message, and in what the test framework prints of
// a failed comparison: its bytes as they are.
inline std::ostream& operator<<(std::ostream& out, Caption text) { return out << text.bytes(); }
inline std::ostream& operator<<(std::ostream& out, const CaptionText& text) {
    return out << text.bytes();
}

} // namespace quillora::ui
