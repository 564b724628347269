/*
 * Remembers across focus events whether the cue is due, so that a control's painting can ask
 * shown() before calling drawFocusCue.
 */
#include "platform/qt/focus_cue_state.h"

#include "platform/qt/fonts.h"
#include "platform/qt/input_mapping.h"
#include "platform/qt/paint_executor.h"

namespace quillora::qt {

void FocusCueState::focusIn(Qt::FocusReason reason) {
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        shown_ = ui::showsFocusCue(focusReason(reason));
}

void FocusCueState::focusOut(Qt::FocusReason reason) {
    // These two reasons must match those focusIn skips: a flag cleared here would not be set again
    // on return.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        shown_ = false;
}

// Focus that stays put sends no focusIn, so the flag is set directly.
void FocusCueState::keptByTab() { shown_ = ui::showsFocusCue(ui::FocusReason::Keyboard); }

void drawFocusCue(QPainter& painter, const QRect& rect, const ui::FocusCue& cue) {
    execute(painter, ui::focusCuePaint({rect.x(), rect.y(), rect.width(), rect.height()}, cue),
            programFonts());
}

} // namespace quillora::qt
