// GNOME's high-contrast setting, read through GIO only where something else
// (the toolkit's GTK theme) has loaded it, and followed as it changes. The
// settings are a key file of the test's own (GIO's keyfile backend, set up
// by the test's environment); the test loads GIO itself where the theme
// would have, and hands the setting to the Qt layer as main does.
#include "platform/xdg/gnome_contrast.h"
#include "platform/qt/desktop_contrast.h"
#include "platform/qt/paint_executor.h"
#include "tests/support/qt_program.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

using quillora::testing::Program;
using namespace quillora;

namespace {

void writeSetting(bool high) {
    const QString dir = qEnvironmentVariable("XDG_CONFIG_HOME") + "/glib-2.0/settings";
    QVERIFY(QDir().mkpath(dir));
    QFile file(dir + "/keyfile");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("[org/gnome/desktop/a11y/interface]\nhigh-contrast=") +
               (high ? "true" : "false") + "\n");
}

bool gioMapped() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgio-2.0");
}

} // namespace

class GnomeContrastTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY2(qEnvironmentVariable("GSETTINGS_BACKEND") == "keyfile",
                 "run by ctest, which sets up the settings");
        quillora::testing::prepareWindowTests(quillora::testing::OffscreenWarnings::Dropped);
        writeSetting(true);
    }

    // Without GIO loaded the setting is not read, and nothing loads GIO.
    void gioNotLoaded() {
        QVERIFY(!gioMapped());
        xdg::GnomeContrast gnome(qt::desktopContrastChanged);
        QVERIFY(!gnome.highContrast());
        QVERIFY(!gioMapped());
    }

    // With GIO loaded the setting is read, and a change reaches the open
    // windows.
    void gioLoaded() {
        QVERIFY(dlopen("libgio-2.0.so.0", RTLD_NOW));
        xdg::GnomeContrast gnome(qt::desktopContrastChanged);
        qt::useDesktopContrastSetting([&gnome] { return gnome.highContrast(); });
        QVERIFY(qt::desktopColours().highContrast);
        Program p;
        QWidget* canvas = p.window("Form1")->canvas();
        const QColor window = QApplication::palette().color(QPalette::Window);
        QCOMPARE(canvas->grab().toImage().pixelColor(1, 1), window);
        writeSetting(false);
        QTRY_VERIFY_WITH_TIMEOUT(!qt::desktopColours().highContrast, 10000);
        QCOMPARE(canvas->grab().toImage().pixelColor(1, 1), QColor(Qt::black));
        writeSetting(true);
        QTRY_VERIFY_WITH_TIMEOUT(qt::desktopColours().highContrast, 10000);
        QCOMPARE(canvas->grab().toImage().pixelColor(1, 1), window);
        qt::forgetDesktopContrastSetting();
    }
};

QTEST_MAIN(GnomeContrastTest)
#include "gnome_contrast.moc"
