#include "platform/qt/qt_desktop.h"

#include <QCoreApplication>

namespace quillora::qt {

QtDesktop::~QtDesktop() {
    for (auto& [live, w] : windows_) {
        w->detach();
        delete w;
    }
}

FormWindow* QtDesktop::window(std::string_view name) const {
    for (const auto& [live, w] : windows_)
        if (w->name() == name)
            return w;
    return nullptr;
}

void QtDesktop::open(ui::LiveWindow& live) {
    auto* w = new FormWindow(live, *events_);
    windows_[&live] = w;
    w->focusFirstControl();
    w->show();
    w->raise();
    w->activateWindow();
}

void QtDesktop::raise(ui::LiveWindow& live) {
    const auto it = windows_.find(&live);
    if (it == windows_.end())
        return;
    FormWindow* w = it->second;
    // A minimised window comes back at its normal size when asked for.
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

void QtDesktop::captionChanged(ui::LiveWindow& live, std::size_t control) {
    if (const auto it = windows_.find(&live); it != windows_.end())
        it->second->captionChanged(control);
}

void QtDesktop::noticeChanged(ui::LiveWindow& live, std::size_t control) {
    if (const auto it = windows_.find(&live); it != windows_.end())
        it->second->noticeChanged(control);
}

void QtDesktop::close(ui::LiveWindow& live) {
    const auto it = windows_.find(&live);
    if (it == windows_.end())
        return;
    FormWindow* w = it->second;
    windows_.erase(it);
    w->detach();
    w->hide();
    // The window may be the one whose button is being handled right now, so
    // it is deleted once control is back in the event loop.
    w->deleteLater();
}

void QtDesktop::quit() {
    quitRequested_ = true;
    QCoreApplication::exit(0);
}

} // namespace quillora::qt
