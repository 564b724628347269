// Where the program takes its Wayland module from: a copy of the loader,
// built as the package's program or as a developer's build, run from a
// temporary folder with a module planted beside it, loads the one in the
// folder it was built for (the install folder; the build folder before it
// for the developer's build) and runs nothing of the planted one; with none
// there it loads nothing at all.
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
    Run runCopy(const QString& probePath) {
        const QString copy = folder_.filePath(QStringLiteral("quillora"));
        const QString planted = folder_.filePath(QStringLiteral("quillora-wayland.so"));
        const QString marker = folder_.filePath(QStringLiteral("planted-ran"));
        QFile::remove(copy);
        QFile::remove(planted);
        QFile::remove(marker);
        if (!QFile::copy(probePath, copy) ||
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

    void plantedModuleIsNotLoaded_data() {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QStringList>("folders"); // in the order the loader tries them
        const QString install = QStringLiteral(QUILLORA_PROBE_INSTALL_DIR);
        QTest::newRow("package") << QStringLiteral(QUILLORA_PACKAGE_PROBE) << QStringList{install};
        QTest::newRow("developer build")
            << QStringLiteral(QUILLORA_DEVELOPER_PROBE)
            << QStringList{QStringLiteral(QUILLORA_PROBE_BUILD_DIR), install};
    }

    // With the module in every folder the probe knows, it takes the first;
    // taken from each in turn, the next; then none.
    void plantedModuleIsNotLoaded() {
        QFETCH(QString, probe);
        QFETCH(QStringList, folders);
        for (const QString& folder : folders) {
            QVERIFY(QDir().mkpath(folder));
            QFile::remove(folder + QStringLiteral("/quillora-wayland.so"));
            QVERIFY(QFile::copy(QStringLiteral(QUILLORA_WAYLAND_MODULE_FILE),
                                folder + QStringLiteral("/quillora-wayland.so")));
        }
        for (const QString& folder : folders) {
            const QString module = folder + QStringLiteral("/quillora-wayland.so");
            const Run run = runCopy(probe);
            QVERIFY(!run.planted);
            QCOMPARE(run.loaded, module + QStringLiteral(" entry"));
            QVERIFY(QFile::remove(module));
        }
        const Run without = runCopy(probe);
        QVERIFY(!without.planted);
        QCOMPARE(without.loaded, QString());
    }
};

QTEST_MAIN(WaylandModuleTest)
#include "wayland_module_test.moc"
