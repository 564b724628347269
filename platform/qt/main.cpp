// Quillora: starts the toolkit, shows the welcome window and runs until the
// last window is gone.
#include "app/program.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_desktop.h"
#include "platform/xdg/xdg_page_services.h"
#include "windows/windows.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char** argv) {
    using namespace quillora;
    // The menu bar belongs inside the window on every desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    // The program, not the toolkit, decides when it ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    qt::QtFonts::registerBuiltInFonts();

    xdg::XdgPageServices pages;
    qt::QtDesktop desktop;
    app::Program program(windows::programWindows(), desktop, pages);
    desktop.attach(program);
    program.start();
    int status = 0;
    if (!program.table().ended())
        status = QApplication::exec();
    // Windows closed in the last event are deleted before the program leaves.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
