// Writes a PNG of each of the program's windows, as the program draws it at
// 96 dpi, into the folder given on the command line. It runs without a
// display on the offscreen platform.
#include "forms/forms.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_form_window.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace quillora;
    if (argc != 2) {
        std::fputs("usage: quillora-shots OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    qt::QtFonts::registerBuiltInFonts();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    app::NoWindowEvents events;
    for (const app::WindowEntry& entry : forms::programWindows()) {
        ui::LiveWindow live(*entry.description);
        qt::FormWindow window(live, events);
        window.show();
        window.focusFirstControl();
        const QString file = out.filePath(qt::fromAscii(entry.description->name) + ".png");
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            return 1;
        }
        window.detach();
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
