// The desktop opener against handlers of this test's own, in desktop
// folders of its own and without a session bus: what it reports for each
// way a handler can end, and that the handler gets the path as one
// argument. The roads through the document portal are run end to end in
// tests/x11/page_handlers.sh.
#include "platform/xdg/desktop_opener.h"
#include "tests/support/fake_browser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using quillora::qt::DesktopOpener;
using quillora::testing::FakeBrowser;

class DesktopOpenerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBrowser> browser_;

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
    void init() { browser_ = std::make_unique<FakeBrowser>(); }
    void cleanup() { browser_.reset(); }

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
        const std::string commands = script.toStdString();
        browser_->install(script.isEmpty() ? std::nullopt
                                           : std::optional<std::string_view>(commands),
                          entry.toStdString(), installed);
        const std::string page =
            (browser_->root() / "tmp/100% #1 'q' \"x\" \xC3\xA4 -rf.html").string();
        browser_->write(page, "<HTML></HTML>");

        DesktopOpener opener({2000, 500});
        const std::optional<bool> answer = openAndWait(opener, page);

        QVERIFY2(answer.has_value(), "no single answer");
        QCOMPARE(*answer, opened);
        if (!script.isEmpty() && installed)
            QCOMPARE(browser_->arguments(), std::optional(std::vector<std::string>{page}));
    }
};

QTEST_GUILESS_MAIN(DesktopOpenerTest)
#include "desktop_opener_test.moc"
