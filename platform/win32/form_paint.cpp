// The painting of a window's client area, from the core's paint list.
#include "platform/win32/form_window.h"

#include "platform/win32/gdi_painter.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/window_procedure.h"
#include "ui/painter.h"

namespace quillora::win32 {

void FormWindow::paint() {
    paintBuffered(hwnd_, [&](HDC dc, const RECT& client) {
        // An enlarged window shows its background in the new area.
        SetDCBrushColor(dc, toColorRef(live_ ? live_->description().backColor : ui::black));
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        // The content as scrolled; the buffer is copied out unshifted.
        paintContent(dc, scroll_);
    });
}

const ui::PaintList& FormWindow::content() {
    if (live_ && revision_ != live_->revision()) {
        const ui::SystemColours colours{
            {static_cast<std::uint32_t>(GetSysColor(COLOR_WINDOWTEXT))}};
        ops_ = ui::paintClientArea(*live_, windowSystem_.fonts(), colours, windowSystem_.dpi());
        revision_ = live_->revision();
    }
    return ops_;
}

void FormWindow::paintContent(HDC dc, POINT at) {
    if (!live_)
        return;
    SetViewportOrgEx(dc, -at.x, -at.y, nullptr);
    execute(dc, content(), windowSystem_.fonts());
    SetViewportOrgEx(dc, 0, 0, nullptr);
}

} // namespace quillora::win32
