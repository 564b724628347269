/*
 * Reports focus moves and raw input to the focus cue state reached through app::WindowEvents, and
 * paints the cue. Controls pass on their focus reasons, while an application-wide event filter
 * sorts presses into keyboard or pointer input. When such an input makes the state answer true,
 * the focused widget is updated, and its own paint decides whether the cue is drawn.
 */
#include "platform/qt/focus_cue_state.h"

#include "platform/qt/fonts.h"
#include "platform/qt/input_mapping.h"
#include "platform/qt/paint_executor.h"

#include <QApplication>
#include <QEvent>

#include <optional>

namespace quillora::qt {

void FocusCueState::focusIn(Qt::FocusReason reason) {
    events_.focusCue().focusMoved(focusReason(reason));
}

void FocusCueState::keptByTab() { events_.focusCue().focusMoved(ui::FocusReason::Keyboard); }

InputWatcher::InputWatcher(app::WindowEvents& events) : events_(events) {
    qApp->installEventFilter(this);
}

InputWatcher::~InputWatcher() {
    // qApp is null once the application object is gone, so a watcher that outlives it has nothing
    // to unhook.
    if (qApp)
        qApp->removeEventFilter(this);
}

namespace {

std::optional<ui::InputKind> inputKind(const QEvent& event) {
    switch (event.type()) {
    // A key that a shortcut takes (F10) comes only as the override query.
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        return ui::InputKind::Keyboard;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return ui::InputKind::Pointer;
    default:
        return std::nullopt;
    }
}

} // namespace

bool InputWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (const auto kind = inputKind(*event); kind && events_.focusCue().input(*kind))
        if (QWidget* focus = QApplication::focusWidget())
            focus->update();
    // The base filter returns false, so every watched event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void drawFocusCue(QPainter& painter, const QRect& rect, const ui::FocusCue& cue) {
    execute(painter, ui::focusCuePaint({rect.x(), rect.y(), rect.width(), rect.height()}, cue),
            programFonts());
}

} // namespace quillora::qt
