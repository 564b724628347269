// Quillora: starts the toolkit, shows the welcome window and runs until the
// last window is gone.
#include "app/form_table.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_desktop.h"
#include "windows/windows.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char** argv) {
    using namespace quillora;
    // The menu bar belongs inside the window on every desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    // The window table, not the toolkit, decides when the program ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    qt::QtFonts::registerBuiltInFonts();

    qt::QtDesktop desktop(qt::openExamplePage);
    app::FormTable table(windows::programWindows(), desktop);
    desktop.attach(table);
    table.start();
    int status = 0;
    if (!table.ended())
        status = QApplication::exec();
    // Windows closed in the last event are deleted before the program leaves.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
