#pragma once

#include "ui/caption.h"
#include "ui/font.h"

#include <string_view>

namespace quillora::ui {

// What the line-breaker and the painter need to know about a font as the
// desktop renders it. The platform layer answers from the real font; tests
// can answer from a fixed table.
class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // Advance width in pixels of a run of a caption.
    virtual int advance(Caption text) const = 0;
    // Distance from one line's top to the next.
    virtual int lineHeight() const = 0;
};

class FontMetricsSource {
  public:
    virtual ~FontMetricsSource() = default;
    virtual const FontMetrics& metrics(const Font& font) = 0;
};

} // namespace quillora::ui
