// How a form paints: its client area from the core's paint list and the
// focus cue over its controls, in the desktop's colours as they are now.
#include "platform/win32/example_window.h"
#include "platform/win32/gdi_painter.h"
#include "platform/win32/win32_form_window.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/window_procedure.h"
#include "ui/focus_cue.h"
#include "ui/painter.h"

namespace quillora::win32 {

void FormWindow::drawFocusCue(HDC dc, const RECT& client, std::size_t control) const {
    if (!live_ || !focus_.showsCue(control))
        return;
    const ui::SystemColours desktop = windowSystem_.colours();
    const ui::WindowDescription& d = live_->description();
    const ui::ControlDescription& c = d.controls[control];
    // A button's face is the desktop's; an example object's is its own
    // colour, else the window's.
    const ui::Colour face =
        c.kind == ui::Kind::CommandButton
            ? desktop.buttonFace
            : ui::shownColour(c.backColor.value_or(d.backColor), ui::ColourUse::ObjectBox, desktop);
    const ui::FocusCue cue = ui::focusCue(
        face, ui::shownColour(d.backColor, ui::ColourUse::WindowBackground, desktop), desktop);
    execute(dc, ui::focusCuePaint({0, 0, client.right, client.bottom}, cue),
            windowSystem_.fonts(dpi_));
}

void FormWindow::paint() {
    const ui::SystemColours desktop = windowSystem_.colours();
    paintBuffered(hwnd_, [&](HDC dc, const RECT& client) {
        // An enlarged window shows its background in the new area.
        SetDCBrushColor(
            dc, toColorRef(ui::shownColour(live_ ? live_->description().backColor : ui::black,
                                           ui::ColourUse::WindowBackground, desktop)));
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        // The content as scrolled; the buffer is copied out unshifted.
        paintContent(dc, scroll_.at());
    });
}

const ui::PaintList& FormWindow::content() {
    const ui::SystemColours desktop = windowSystem_.colours();
    if (live_ && (revision_ != live_->revision() || colours_ != desktop)) {
        ops_ = ui::paintClientArea(*live_, windowSystem_.fonts(dpi_), desktop, dpi_);
        revision_ = live_->revision();
        colours_ = desktop;
    }
    return ops_;
}

void FormWindow::paintContent(HDC dc, POINT at) {
    if (!live_)
        return;
    SetViewportOrgEx(dc, -at.x, -at.y, nullptr);
    execute(dc, content(), windowSystem_.fonts(dpi_));
    SetViewportOrgEx(dc, 0, 0, nullptr);
}

void FormWindow::coloursChanged() {
    // The buttons are common controls, which hear of it from their window.
    for (HWND control : controls_)
        if (control)
            SendMessageW(control, WM_SYSCOLORCHANGE, 0, 0);
    for (const auto& e : examples_)
        e->paintAnew();
    tip_.setColours(windowSystem_.colours());
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

} // namespace quillora::win32
