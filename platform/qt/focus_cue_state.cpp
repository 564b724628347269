#include "platform/qt/focus_cue_state.h"

#include "platform/qt/input_mapping.h"
#include "platform/qt/paint_executor.h"

namespace quillora::qt {

void FocusCueState::focusIn(Qt::FocusReason reason) {
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        shown_ = ui::showsFocusCue(focusReason(reason));
}

void FocusCueState::focusOut(Qt::FocusReason reason) {
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        shown_ = false;
}

void FocusCueState::keptByTab() { shown_ = ui::showsFocusCue(ui::FocusReason::Keyboard); }

void drawFocusCue(QPainter& painter, const QRect& rect, const ui::FocusCue& cue) {
    const int w = cue.width;
    const QRect outer = rect;
    const QRect inner = rect.adjusted(w, w, -w, -w);
    painter.save();
    painter.setPen(Qt::NoPen);
    const auto ring = [&](const QRect& r, ui::Colour colour) {
        painter.setBrush(toQColor(colour));
        painter.drawRect(r.x(), r.y(), r.width(), w);
        painter.drawRect(r.x(), r.bottom() - w + 1, r.width(), w);
        painter.drawRect(r.x(), r.y() + w, w, r.height() - 2 * w);
        painter.drawRect(r.right() - w + 1, r.y() + w, w, r.height() - 2 * w);
    };
    ring(outer, cue.outer);
    if (cue.inner != cue.outer)
        ring(inner, cue.inner);
    painter.restore();
}

} // namespace quillora::qt
