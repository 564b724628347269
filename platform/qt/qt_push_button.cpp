#include "platform/qt/qt_push_button.h"

#include "platform/qt/desktop_contrast.h"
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
    const ui::SystemColours desktop = desktopColours();
    if (desktop.highContrast)
        paintInSystemColours(desktop);
    else
        QPushButton::paintEvent(event);
    if (!cue_.shown(*this))
        return;
    QPainter p(this);
    const ui::Colour face = desktop.highContrast
                                ? ui::shownColour({}, ui::ColourUse::ButtonFace, desktop)
                                : toColour(palette().color(QPalette::Button));
    drawFocusCue(p, rect(),
                 ui::focusCue(face,
                              ui::shownColour(window_, ui::ColourUse::WindowBackground, desktop),
                              desktop));
}

// Under high contrast the button is flat, as the desktops draw theirs then:
// its face, a one-pixel frame and the caption in the system's colours, and
// a pressed button shows the highlight.
void PushButton::paintInSystemColours(const ui::SystemColours& desktop) {
    QPainter p(this);
    const bool pressed = isDown();
    const ui::ColourUse faceUse = pressed ? ui::ColourUse::FocusRing : ui::ColourUse::ButtonFace;
    const QColor face = toQColor(ui::shownColour({}, faceUse, desktop));
    const QColor text = toQColor(pressed ? ui::shownColour({}, ui::ColourUse::ButtonFace, desktop)
                                         : ui::shownColour({}, ui::ColourUse::ButtonText, desktop));
    p.fillRect(rect(), face);
    p.setPen(text);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, QPushButton::text());
}

void PushButton::focusInEvent(QFocusEvent* event) {
    cue_.focusIn(event->reason());
    QPushButton::focusInEvent(event);
}

bool PushButton::focusNextPrevChild(bool next) {
    const bool moved = QPushButton::focusNextPrevChild(next);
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
    if (ui::keyEffect(ui::Kind::CommandButton, key) == ui::KeyEffect::Press)
        click();
    event->accept();
}

} // namespace quillora::qt
