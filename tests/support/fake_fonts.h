#pragma once

#include "ui/font_metrics.h"
#include "ui/units.h"

#include <map>
#include <memory>

namespace quillora::testing {

// A font where every character is the same width, so tests can say exactly
// where a line must break.
class FixedFont : public ui::FontMetrics {
  public:
    FixedFont(int charWidth, int lineHeight) : charWidth_(charWidth), lineHeight_(lineHeight) {}
    int advance(ui::Caption text) const override {
        return static_cast<int>(text.size()) * charWidth_;
    }
    int lineHeight() const override { return lineHeight_; }

  private:
    int charWidth_;
    int lineHeight_;
};

// Every font gets a fixed width of one pixel per 1.5 of its pixel height at
// the source's resolution.
class FixedFonts : public ui::FontMetricsSource {
  public:
    explicit FixedFonts(int dpi = ui::logicalDpi) : dpi_(dpi) {}
    const ui::FontMetrics& metrics(const ui::Font& font) override {
        auto& slot = fonts_[font.centipoints * 2 + (font.bold ? 1 : 0)];
        if (!slot) {
            const int height = font.pixelHeight(dpi_);
            slot = std::make_unique<FixedFont>(height * 2 / 3, height + 2);
        }
        return *slot;
    }

  private:
    int dpi_;
    std::map<int, std::unique_ptr<FixedFont>> fonts_;
};

} // namespace quillora::testing
