#pragma once

#include "ui/focus_cue.h"

#include <QPainter>
#include <QRect>
#include <QWidget>

namespace quillora::qt {

// Whether a control shows the focus cue, by how the focus came to it: the
// core's rule decides when the focus moves; when it only comes back with
// its window or from a menu, the cue stays as it was.
class FocusCueState {
  public:
    void focusIn(Qt::FocusReason reason);
    void focusOut(Qt::FocusReason reason);
    // Tab found no other control, so the keyboard brought the focus back.
    void keptByTab();
    bool shown(const QWidget& control) const { return shown_ && control.hasFocus(); }

  private:
    bool shown_ = false;
};

// Draws the cue along the inside of the control's edges.
void drawFocusCue(QPainter& painter, const QRect& rect, const ui::FocusCue& cue);

} // namespace quillora::qt
