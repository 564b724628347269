#include "platform/qt/qt_window_system.h"

#include "platform/qt/style.h"

#include <QGuiApplication>
#include <QWindow>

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

void QtWindowSystem::open(ui::LiveWindow& live, const ui::LiveWindow* shownBy) {
    auto* w = new FormWindow(live, events());
    windows_[&live] = w;
    // A Wayland compositor places every window itself and ignores the
    // position asked for. Told which window a new one belongs to, it opens
    // the new one over that window, so the lessons come up over the lesson
    // menu as they do at their described places elsewhere. On X11 the
    // window manager keeps the described position, and a window stays free
    // of any other.
    if (const auto parent = shownBy ? windows_.find(shownBy) : windows_.end();
        parent != windows_.end() && placedByTheCompositor()) {
        w->winId();
        parent->second->winId();
        w->windowHandle()->setTransientParent(parent->second->windowHandle());
    }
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
    // The toolkit would take the windows opened over this one away with it;
    // they stay, over the window this one was opened over, if any.
    if (const QWindow* handle = w->windowHandle())
        for (const auto& [other, ow] : windows_)
            if (QWindow* o = ow->windowHandle(); o && o->transientParent() == handle)
                o->setTransientParent(handle->transientParent());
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
