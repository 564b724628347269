/*
 * Writes and opens example pages through the functions handed to the constructor, with the
 * toolkit's desktop services as the fallback for opening only. Without a writer, writing yields
 * nothing.
 */
#include "platform/qt/page_services.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace quillora::qt {

std::optional<std::string> QtPageServices::writePage(const ui::ExamplePage& page) {
    if (!writer_)
        return std::nullopt;
    return writer_(page);
}

void QtPageServices::openPage(const std::string& path, std::function<void(bool opened)> done) {
    if (opener_) {
        // An empty callback is replaced, so the opener can call it unconditionally.
        opener_(
            path, done ? std::move(done) : [](bool) {});
        return;
    }
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    if (done)
        done(opened);
}

} // namespace quillora::qt
