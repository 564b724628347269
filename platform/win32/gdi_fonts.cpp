/*
 * Turns a font description into a GDI font that is measured and drawn with the same handle. A
 * GdiFont keeps its font selected in its own memory DC for its whole life, so advance() can
 * measure without a window. GdiFonts::get() makes a font on the first request and returns the same
 * one afterwards.
 */
#include "platform/win32/gdi_fonts.h"

#include "platform/win32/text_conversion.h"

namespace quillora::win32 {

GdiFont::GdiFont(const ui::Font& font, int dpi) {
    LOGFONTW lf{};
    // A negative height asks for the character height, which is what a point
    // size means: points * dpi / 72 pixels without the internal leading.
    lf.lfHeight = -font.pixelHeight(dpi);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = asciiToWide(font.face);
    // The last character stays zero from lf{}, so a longer name is cut but still terminated.
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&lf);
    measure_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(measure_, font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(measure_, &tm);
    lineHeight_ = tm.tmHeight;
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(measure_, LF_FACESIZE, chosen);
    faceChosen_ = chosen;
}

GdiFont::~GdiFont() {
    // GDI does not delete a font that is selected into a DC, so the old one goes back first.
    SelectObject(measure_, previous_);
    DeleteDC(measure_);
    DeleteObject(font_);
}

int GdiFont::advance(ui::Caption text) const {
    if (text.empty())
        return 0;
    const std::wstring wide = toWide(text);
    SIZE size{};
    GetTextExtentPoint32W(measure_, wide.data(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

const GdiFont& GdiFonts::get(const ui::Font& font) {
    auto& slot = cache_[{font.face, font.centipoints, font.bold}];
    if (!slot)
        slot = std::make_unique<GdiFont>(font, dpi_);
    return *slot;
}

} // namespace quillora::win32
