// Quillora: starts the toolkit, shows the welcome window and runs until the
// last window is gone.
#include "app/program.h"
#include "forms/forms.h"
#include "platform/qt/desktop_contrast.h"
#include "platform/qt/fonts.h"
#include "platform/qt/launch_token.h"
#include "platform/qt/qt_window_system.h"
#include "platform/xdg/gnome_contrast.h"
#include "platform/xdg/xdg_page_services.h"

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

    // The browser gets the desktop's token for the key press or click that
    // asked for the page (taken by the example objects), so that it may come
    // to the front.
    qt::prepareActivation();
    // GNOME's high-contrast setting, where the toolkit's GTK theme has
    // loaded GIO; it lives as long as the windows that follow it.
    xdg::GnomeContrast gnomeContrast(qt::desktopContrastChanged);
    qt::useDesktopContrastSetting([&gnomeContrast] { return gnomeContrast.highContrast(); });
    xdg::XdgPageServices pages;
    qt::QtWindowSystem windowSystem;
    app::Program program(forms::programWindows(), windowSystem, pages);
    windowSystem.attach(program);
    program.start();
    int status = 0;
    if (!program.table().ended())
        status = QApplication::exec();
    // Windows closed in the last event are deleted before the program leaves.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qt::forgetDesktopContrastSetting();
    qt::leaveBeforeToolkitTeardown(status);
    return status;
}
