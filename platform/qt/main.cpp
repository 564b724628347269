// Quillora: starts the toolkit, shows the welcome window and runs until the
// last window is gone.
#include "app/program.h"
#include "platform/posix/page_file.h"
#include "platform/qt/fonts.h"
#include "platform/qt/page_services.h"
#include "platform/qt/qt_desktop.h"
#include "platform/xdg/desktop_opener.h"
#include "windows/windows.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char** argv) {
    using namespace quillora;
    // The menu bar belongs inside the window on every desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    // The windows carry the desktop entry's id (the Wayland app id), so a
    // dock or task list ties them to the launcher's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Quillora"));
    // The program, not the toolkit, decides when it ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    qt::QtFonts::registerBuiltInFonts();

    // One writer for the run: a fresh folder it had to fall back to stays in use.
    posix::PageWriter writer;
    qt::DesktopOpener opener;
    qt::QtPageServices pages([&writer](const ui::ExamplePage& page) { return writer.write(page); },
                             [&opener](const std::string& path, std::function<void(bool)> done) {
                                 opener.open(path, std::move(done));
                             });
    qt::QtDesktop desktop;
    app::Program program(windows::programWindows(), desktop, pages);
    desktop.attach(program);
    program.start();
    int status = 0;
    if (!program.table().ended())
        status = QApplication::exec();
    // Windows closed in the last event are deleted before the program leaves.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qt::leaveBeforeToolkitTeardown(status);
    return status;
}
