// The desktop opener against handlers of this test's own, in desktop
// folders of its own and without a session bus: what it reports for each
// way a handler can end, and that the handler gets the path as one
// argument. The roads through the document portal are run end to end in
// tests/x11/page_handlers.sh.
#include "platform/xdg/desktop_opener.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using quillora::qt::DesktopOpener;

class DesktopOpenerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString record_;

    void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        if (executable)
            QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
    }

    // Opens `path` and waits, bounded, for the one answer.
    std::optional<bool> openAndWait(DesktopOpener& opener, const std::string& path) {
        std::optional<bool> answer;
        int answers = 0;
        opener.open(path, [&](bool opened) {
            answer = opened;
            ++answers;
        });
        QElapsedTimer clock;
        clock.start();
        while (!answer && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // No second answer comes later.
        QTest::qWait(300);
        if (answers > 1)
            return std::nullopt;
        return answer;
    }

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        const QString d = dir_->path();
        qputenv("HOME", QFile::encodeName(d + "/home"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(d + "/config"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(d + "/sysconfig"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(d + "/data"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(d + "/sysdata"));
        qunsetenv("XDG_CURRENT_DESKTOP");
        // No bus: a confined handler gets the plain path.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName("unix:path=" + d + "/no-bus"));
        record_ = d + "/record";
    }

    // A handler still running is ended by its process id. The opener reaps
    // its handlers, so the id is still the handler's only while the handler
    // is a child of this process that has not been reaped.
    void cleanup() {
        QFile pid(record_ + ".pid");
        if (pid.open(QIODevice::ReadOnly)) {
            const pid_t handler = pid.readAll().trimmed().toInt();
            QFile stat(QStringLiteral("/proc/%1/stat").arg(handler));
            const QList<QByteArray> fields =
                stat.open(QIODevice::ReadOnly) ? stat.readAll().split(' ') : QList<QByteArray>();
            if (handler > 0 && fields.size() > 3 && fields[3].toInt() == ::getpid())
                ::kill(handler, SIGTERM);
        }
        dir_.reset();
    }

    // done(true) for a handler that exits successfully or is still running
    // after the settle time; done(false) for one that fails within it, or
    // that cannot be started, or when there is none.
    void reportsHowTheHandlerEnded_data() {
        QTest::addColumn<QByteArray>("script"); // empty: no handler program
        QTest::addColumn<QByteArray>("entry");  // extra desktop entry lines
        QTest::addColumn<bool>("installed");    // the default is set
        QTest::addColumn<bool>("opened");
        QTest::newRow("exits successfully") << QByteArray("exit 0") << QByteArray() << true << true;
        QTest::newRow("exits with failure")
            << QByteArray("exit 3") << QByteArray() << true << false;
        QTest::newRow("killed by a signal")
            << QByteArray("kill -KILL $$") << QByteArray() << true << false;
        QTest::newRow("still running after the settle time")
            << QByteArray("sleep 2") << QByteArray() << true << true;
        QTest::newRow("a snap, without a bus")
            << QByteArray("exit 0") << QByteArray("X-SnapInstanceName=browser\n") << true << true;
        QTest::newRow("program missing") << QByteArray() << QByteArray() << true << false;
        QTest::newRow("no default application")
            << QByteArray("exit 0") << QByteArray() << false << false;
    }
    void reportsHowTheHandlerEnded() {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, entry);
        QFETCH(bool, installed);
        QFETCH(bool, opened);
        const QString d = dir_->path();
        const QString handler = d + "/bin dir/handler";
        if (!script.isEmpty())
            writeFile(handler,
                      "#!/bin/sh\necho $$ >'" + QFile::encodeName(record_) + ".pid'\n" +
                          "printf '%s\\0' \"$@\" >'" + QFile::encodeName(record_) + "'\n" + script +
                          "\n",
                      true);
        writeFile(d + "/sysdata/applications/browser.desktop",
                  "[Desktop Entry]\nType=Application\nName=Browser\nExec=\"" +
                      QFile::encodeName(handler) + "\" %f\n" + entry);
        if (installed)
            writeFile(d + "/config/mimeapps.list",
                      "[Default Applications]\ntext/html=browser.desktop\n");
        const std::string page = (d + "/tmp/100% #1 'q' \"x\" \xC3\xA4 -rf.html").toStdString();
        writeFile(QString::fromStdString(page), "<HTML></HTML>");

        DesktopOpener opener({2000, 500});
        const std::optional<bool> answer = openAndWait(opener, page);

        QVERIFY2(answer.has_value(), "no single answer");
        QCOMPARE(*answer, opened);
        if (!script.isEmpty() && installed) {
            QFile record(record_);
            QVERIFY(record.open(QIODevice::ReadOnly));
            QCOMPARE(record.readAll(), QByteArray::fromStdString(page) + '\0');
        }
    }
};

QTEST_GUILESS_MAIN(DesktopOpenerTest)
#include "desktop_opener_test.moc"
