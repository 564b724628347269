/*
 * Tracks which keys are down and turns an unflagged press of a held key into a flagged repeat
 * before the controls see it. An application-wide event filter takes each key event while it is
 * still addressed to a window and passes it to a record of held codes and the last unflagged
 * release. Each press is judged against both and then updates them, so events must be recorded in
 * the order they arrive.
 */
#include "platform/qt/held_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

namespace quillora::qt {

bool HeldKeys::pressed(Key key, bool flagged) {
    const bool held = std::find(held_.begin(), held_.end(), key.code) != held_.end();
    // Release of code 36 at time 5000, then press of 36 at 5000: the release has taken 36 out of
    // `held_`, so only this pair shows the repeat. Time 0 means unknown and never pairs.
    const bool pairedWithRelease = serverRepeats_ && key.time != 0 &&
                                   lastRelease_.code == key.code && lastRelease_.time == key.time;
    lastRelease_ = {};
    if (!held)
        held_.push_back(key.code);
    return flagged || held || pairedWithRelease;
}

void HeldKeys::released(Key key, bool flagged) {
    if (flagged)
        return;
    held_.erase(std::remove(held_.begin(), held_.end(), key.code), held_.end());
    lastRelease_ = key;
}

void HeldKeys::forget() {
    held_.clear();
    lastRelease_ = {};
}

HeldKeys::Key HeldKeys::of(const QKeyEvent& event) {
    // Bit 32 lies above every 32-bit scan code, so the two kinds of code cannot collide in
    // `held_`.
    constexpr std::uint64_t noScanCode = std::uint64_t{1} << 32;
    const std::uint64_t code = event.nativeScanCode() != 0
                                   ? event.nativeScanCode()
                                   : noScanCode | static_cast<std::uint32_t>(event.key());
    return {code, event.timestamp()};
}

KeyRepeatFilter::KeyRepeatFilter()
    : keys_(QGuiApplication::platformName() == QLatin1String("xcb")) {
    qApp->installEventFilter(this);
}

KeyRepeatFilter::~KeyRepeatFilter() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyRepeatFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ApplicationStateChange &&
        static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
            Qt::ApplicationActive)
        keys_.forget();
    // A key event comes to its window first, once, then to the control
    // with the focus.
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!press) {
        keys_.released(HeldKeys::of(*key), key->isAutoRepeat());
        return false;
    }
    // `pressed` runs first so that a flagged press is recorded as held too; it then passes
    // unchanged, as does the copy sent below when it comes through this filter.
    if (!keys_.pressed(HeldKeys::of(*key), key->isAutoRepeat()) || key->isAutoRepeat())
        return false;
    QKeyEvent repeat(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                     key->nativeVirtualKey(), key->nativeModifiers(), key->text(), true,
                     static_cast<quint16>(key->count()), key->device());
    repeat.setTimestamp(key->timestamp());
    QCoreApplication::sendEvent(watched, &repeat);
    key->setAccepted(repeat.isAccepted());
    return true;
}

} // namespace quillora::qt
