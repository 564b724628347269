#include "platform/qt/push_button.h"

#include "platform/qt/input_mapping.h"
#include "platform/qt/paint_executor.h"

#include <QKeyEvent>
#include <QPainter>

namespace quillora::qt {

PushButton::PushButton(const QString& caption, ui::Colour window, app::WindowEvents& events,
                       QWidget* parent)
    : QPushButton(parent), window_(window), cue_(events) {
    // Set once the button is this class: the toolkit tells assistive tools
    // of a new text, and the object they are given then stays the button's.
    setText(caption);
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PushButton::paintEvent(QPaintEvent* event) {
    // The toolkit's button goes first, so that the cue lies on top of it.
    QPushButton::paintEvent(event);
    if (!cue_.shown(*this))
        return;
    QPainter p(this);
    drawFocusCue(p, rect(), ui::focusCue(toColour(palette().color(QPalette::Button)), window_));
}

void PushButton::focusInEvent(QFocusEvent* event) {
    cue_.focusIn(event->reason());
    QPushButton::focusInEvent(event);
}

bool PushButton::focusNextPrevChild(bool next) {
    const bool moved = QPushButton::focusNextPrevChild(next);
    // When Tab finds no other control, the focus stays here and no focus event comes, so the cue
    // is told directly and a repaint requested.
    if (hasFocus()) {
        cue_.keptByTab();
        update();
    }
    return moved;
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    const ui::KeyPress key = keyPress(*event);
    // The button's keys never reach the toolkit's own handling, which would
    // press it by Space with a modifier too.
    if (!ui::isActionKey(ui::Kind::CommandButton, key.key)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // An action key whose effect is not Press does nothing, yet is still accepted below, so it
    // does not travel on to the parent.
    if (ui::keyEffect(ui::Kind::CommandButton, key) == ui::KeyEffect::Press)
        click();
    event->accept();
}

} // namespace quillora::qt
