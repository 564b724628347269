#include "platform/qt/qt_desktop.h"

#include "platform/posix/page_file.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace quillora::qt {

QtDesktop::QtDesktop(PageOpener opener) : opener_(std::move(opener)) {}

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
    auto* w = new FormWindow(live, *this);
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

void QtDesktop::captionChanged(ui::LiveWindow& live, std::size_t) {
    if (const auto it = windows_.find(&live); it != windows_.end())
        it->second->captionChanged();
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

void QtDesktop::click(std::string_view window, std::string_view control, std::optional<int> index) {
    if (table_)
        table_->click(window, control, index);
}

void QtDesktop::closeCommand(std::string_view window) {
    if (table_)
        table_->closeCommand(window);
}

void QtDesktop::openExample(const ui::ExamplePage& page) {
    if (table_ && !table_->ended() && opener_)
        opener_(page);
}

void openExamplePage(const ui::ExamplePage& page) {
    // One writer for the run: a fresh folder it had to fall back to stays in use.
    static posix::PageWriter writer;
    const auto path = writer.write(page);
    if (!path)
        return;
    // A file URL of the exact path: the desktop's opener gets the path
    // as it is, with no shell in between.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path->c_str())));
}

} // namespace quillora::qt
