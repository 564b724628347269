#include "platform/qt/qt_window_system.h"

#include "platform/qt/style.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace quillora::qt {
namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace

bool placedByTheCompositor() { return onWayland(); }

void leaveBeforeToolkitTeardown(int status) {
    if (!onWayland())
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}

QtWindowSystem::QtWindowSystem() { useStyleWithDrawnIcons(); }

void QtWindowSystem::attach(app::WindowEvents& events) {
    app::WindowSystem::attach(events);
    inputs_ = std::make_unique<InputWatcher>(events);
}

QtWindowSystem::~QtWindowSystem() {
    for (auto& [live, w] : windows_) {
        w->detach();
        delete w;
    }
}

FormWindow* QtWindowSystem::window(std::string_view name) const {
    for (const auto& [live, w] : windows_)
        if (w->name() == name)
            return w;
    return nullptr;
}

void QtWindowSystem::open(ui::LiveWindow& live) {
    auto* w = new FormWindow(live, events());
    windows_[&live] = w;
    // Every window is a top-level of its own, owned by no other, on every
    // desktop. A Wayland compositor places it by its own rules; told that a
    // lesson belongs to the lesson menu, sway, GNOME Shell and KWin would
    // keep the menu below the lesson for good, and a click on it could never
    // bring it to the front again.
    w->focusFirstControl();
    w->show();
    w->raise();
    w->activateWindow();
}

void QtWindowSystem::raise(ui::LiveWindow& live) {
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

void QtWindowSystem::captionChanged(ui::LiveWindow& live, std::size_t control) {
    if (const auto it = windows_.find(&live); it != windows_.end())
        it->second->captionChanged(control);
}

void QtWindowSystem::noticeChanged(ui::LiveWindow& live, std::size_t control) {
    if (const auto it = windows_.find(&live); it != windows_.end())
        it->second->noticeChanged(control);
}

void QtWindowSystem::close(ui::LiveWindow& live) {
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

void QtWindowSystem::quit() {
    quitRequested_ = true;
    QCoreApplication::exit(0);
}

} // namespace quillora::qt
