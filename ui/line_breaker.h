#pragma once

#include "ui/font_metrics.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillora::ui {

struct LineSpan {
    std::size_t begin = 0;  // offset in the text
    std::size_t length = 0; // without the blanks where the line was broken
    int width = 0;          // advance width of those characters
};

// Breaks text into lines no wider than width pixels. Lines break at blanks,
// and the blanks at a break belong to neither line. A word that is wider than
// the box on its own is broken between characters, so nothing is lost
// sideways; a box too narrow for one character still gets one per line.
std::vector<LineSpan> breakLines(Caption text, int width, const FontMetrics& font);

} // namespace quillora::ui
