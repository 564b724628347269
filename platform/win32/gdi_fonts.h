#pragma once

#include "ui/font_metrics.h"

#include "platform/win32/windows_api.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace quillora::win32 {

// One described font as GDI makes it at a resolution: the face by name, the
// character height from the point size, bold as GDI simulates it where the
// face has none. Measured with the same calls that draw it, so a line that
// measures to fit is drawn to fit.
class GdiFont : public ui::FontMetrics {
  public:
    GdiFont(const ui::Font& font, int dpi);
    ~GdiFont() override;
    GdiFont(const GdiFont&) = delete;
    GdiFont& operator=(const GdiFont&) = delete;

    int advance(ui::Caption text) const override;
    int lineHeight() const override { return lineHeight_; }
    HFONT handle() const { return font_; }
    // The face GDI chose, which is the closest one where the named face is missing.
    const std::wstring& faceChosen() const { return faceChosen_; }

  private:
    HFONT font_ = nullptr;
    HDC measure_ = nullptr; // a memory DC that holds the font, for measuring
    HGDIOBJ previous_ = nullptr;
    int lineHeight_ = 0;
    std::wstring faceChosen_;
};

// The program's fonts at one resolution, each made on first use.
class GdiFonts : public ui::FontMetricsSource {
  public:
    explicit GdiFonts(int dpi) : dpi_(dpi) {}
    const ui::FontMetrics& metrics(const ui::Font& font) override { return get(font); }
    const GdiFont& get(const ui::Font& font);
    int dpi() const { return dpi_; }

  private:
    int dpi_;
    std::map<std::tuple<std::string_view, int, bool>, std::unique_ptr<GdiFont>> cache_;
};

} // namespace quillora::win32
