#include "ui/line_breaker.h"

namespace quillora::ui {
namespace {

constexpr bool isBlank(char c) { return c == ' '; }

// The longest prefix of word (at least one character) that fits in width.
std::size_t fittingPrefix(Caption word, int width, const FontMetrics& font) {
    std::size_t n = 1;
    while (n < word.size() && font.advance(word.substr(0, n + 1)) <= width)
        ++n;
    return n;
}

} // namespace

std::vector<LineSpan> breakLines(Caption caption, int width, const FontMetrics& font) {
    // Blanks are found in the bytes; every run is measured as a caption.
    const std::string_view text = caption.bytes();
    std::vector<LineSpan> lines;
    std::size_t pos = 0;
    const std::size_t end = text.size();
    while (pos < end) {
        // Blanks at the start of a line are the ones the previous line broke at.
        if (!lines.empty())
            while (pos < end && isBlank(text[pos]))
                ++pos;
        if (pos >= end)
            break;

        LineSpan line{pos, 0, 0};
        std::size_t cursor = pos;
        while (cursor < end) {
            std::size_t wordEnd = cursor;
            while (wordEnd < end && !isBlank(text[wordEnd]))
                ++wordEnd;
            const Caption candidate = caption.substr(pos, wordEnd - pos);
            const int candidateWidth = font.advance(candidate);
            if (candidateWidth <= width) {
                line.length = wordEnd - pos;
                line.width = candidateWidth;
            } else if (line.length == 0) {
                // A word too wide for the box: split it where it stops fitting.
                const Caption word = caption.substr(cursor, wordEnd - cursor);
                line.length = cursor - pos + fittingPrefix(word, width, font);
                line.width = font.advance(caption.substr(pos, line.length));
                break;
            } else {
                break;
            }
            // Step over the blanks after the word; they count only if another
            // word follows on the same line.
            cursor = wordEnd;
            while (cursor < end && isBlank(text[cursor]))
                ++cursor;
        }
        if (line.length == 0)
            break; // nothing but blanks
        lines.push_back(line);
        pos = line.begin + line.length;
    }
    return lines;
}

} // namespace quillora::ui
