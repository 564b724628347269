// Where the installed program takes its Wayland module from: a copy of the
// loader built as installed, run from a temporary folder with a module
// planted beside it, loads the one in the install folder and runs nothing
// of the planted one; with none installed it loads nothing at all.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    QString loaded;
    bool planted = false;
};

} // namespace

class WaylandModuleTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // The probe copied into the temporary folder with the planted module
    // beside it under the real module's name, run there.
    Run runCopy() {
        const QString copy = folder_.filePath(QStringLiteral("quillora"));
        const QString planted = folder_.filePath(QStringLiteral("quillora-wayland.so"));
        const QString marker = folder_.filePath(QStringLiteral("planted-ran"));
        QFile::remove(copy);
        QFile::remove(planted);
        QFile::remove(marker);
        if (!QFile::copy(QStringLiteral(QUILLORA_PROBE), copy) ||
            !QFile::copy(QStringLiteral(QUILLORA_PLANTED), planted))
            qFatal("could not copy the probe and the planted module");
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLORA_PLANTED_MARKER"), marker);
        probe.setProcessEnvironment(env);
        probe.start(copy, {});
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0)
            qFatal("the probe did not end well: %s", qPrintable(probe.readAllStandardError()));
        return {QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed(),
                QFile::exists(marker)};
    }

  private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    void plantedModuleIsNotLoaded() {
        const QString installed = QStringLiteral(QUILLORA_PROBE_INSTALL_DIR "/quillora-wayland.so");
        QVERIFY(QDir().mkpath(QStringLiteral(QUILLORA_PROBE_INSTALL_DIR)));
        QFile::remove(installed);
        QVERIFY(QFile::copy(QStringLiteral(QUILLORA_WAYLAND_MODULE_FILE), installed));
        const Run withInstalled = runCopy();
        QVERIFY(!withInstalled.planted);
        QCOMPARE(withInstalled.loaded, installed + " entry");

        QVERIFY(QFile::remove(installed));
        const Run without = runCopy();
        QVERIFY(!without.planted);
        QCOMPARE(without.loaded, QString());
    }
};

QTEST_MAIN(WaylandModuleTest)
#include "wayland_module_test.moc"
