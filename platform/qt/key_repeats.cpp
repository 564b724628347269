/*
 * Recognises a repeat by comparing each key press that reaches a window with the unflagged release
 * just before it. A press with the same scan code and time is swallowed, and a copy flagged as a
 * repeat goes to the same window in its place.
 */
#include "platform/qt/key_repeats.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace quillora::qt {

KeyRepeatFilter::KeyRepeatFilter(bool anyPlatform) {
    if (anyPlatform || QGuiApplication::platformName() == QLatin1String("xcb"))
        qApp->installEventFilter(this);
}

KeyRepeatFilter::~KeyRepeatFilter() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyRepeatFilter::eventFilter(QObject* watched, QEvent* event) {
    // A key event comes to its window first, once, then to the control
    // with the focus.
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool paired = key->nativeScanCode() != 0 && key->timestamp() != 0 &&
                        key->nativeScanCode() == releasedCode_ && key->timestamp() == releasedAt_;
    // Cleared on every key event, after the comparison: a release can pair only with the very next
    // one. Zero stands for no release, which is why zero codes and times never pair.
    releasedCode_ = 0;
    releasedAt_ = 0;
    if (!press) {
        if (!key->isAutoRepeat()) {
            releasedCode_ = key->nativeScanCode();
            releasedAt_ = key->timestamp();
        }
        return false;
    }
    if (!paired || key->isAutoRepeat())
        return false;
    QKeyEvent repeat(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                     key->nativeVirtualKey(), key->nativeModifiers(), key->text(), true,
                     static_cast<quint16>(key->count()), key->device());
    repeat.setTimestamp(key->timestamp());
    // The copy passes through this filter again and is let through because it is flagged.
    QCoreApplication::sendEvent(watched, &repeat);
    key->setAccepted(repeat.isAccepted());
    return true;
}

} // namespace quillora::qt
