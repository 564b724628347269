// Many runs of the program one after the other, each showing and closing
// every window, through the window table and through the windows' close
// commands. Nothing may be left behind: no widget, no window in the table,
// and no growth of resident memory once the toolkit's caches are full. The
// first half of the cycles is the warm-up; over the second half memory may
// grow by no more than a little noise. Under the sanitizers, LeakSanitizer
// checks at exit that nothing was lost.
//
//   QUILLORA_SOAK_CYCLES=N   the number of cycles (default 300; full: 10000)
#include "tests/support/lesson_map.h"
#include "tests/support/qt_program.h"

#include <QAction>

#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>

using quillora::testing::Program;

namespace {

// Resident memory in KiB. The C library keeps freed heap pages resident for
// reuse, which makes the figure swing by megabytes from one moment to the
// next (a window's backing store alone is a megabyte); they are handed back
// first, so what is counted is the memory still in use.
long residentKb() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// AddressSanitizer keeps freed memory in quarantine, so resident memory
// grows under it whatever the program does.
constexpr bool addressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

int formWindowsAlive() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += dynamic_cast<quillora::qt::FormWindow*>(w) ? 1 : 0;
    return n;
}

std::string_view lessonButton(int i) { return quillora::testing::lessons()[std::size_t(i)].button; }
std::string_view lesson(int i) { return quillora::testing::lessons()[std::size_t(i)].name(); }

} // namespace

class LifecycleSoakTest : public QObject {
    Q_OBJECT

    // The least number of cycles in each half for a comparison, and the
    // growth allowed in the second half for each of its cycles.
    static constexpr int minimumHalf = 50;
    static constexpr long kibPerCycle = 1;

  private slots:
    void initTestCase() {
        quillora::testing::prepareWindowTests(quillora::testing::OffscreenWarnings::Dropped);
    }

    void everyWindowShownAndClosedLeavesNothing() {
        bool ok = false;
        const int cycles = qEnvironmentVariableIntValue("QUILLORA_SOAK_CYCLES", &ok);
        const int count = ok && cycles > 0 ? cycles : 300;
        const int half = count / 2;
        long afterWarmUp = -1, after100 = -1;
        qsizetype topLevels = -1;
        for (int c = 0; c < count; ++c) {
            cycle(c);
            if (QTest::currentTestFailed()) {
                qWarning("the failure was in cycle %d", c);
                return;
            }
            // Menus and tool windows of the toolkit are top-level widgets
            // too; after the first cycle their number must stay the same.
            const qsizetype now = QApplication::topLevelWidgets().size();
            if (topLevels < 0)
                topLevels = now;
            QCOMPARE(now, topLevels);
            if (c + 1 == half)
                afterWarmUp = residentKb();
            if (c == 99)
                after100 = residentKb();
        }
        const long last = residentKb();
        if (addressSanitizer) {
            qInfo("%d cycles; resident memory is not compared under AddressSanitizer", count);
            return;
        }
        if (half < minimumHalf) {
            qInfo("%d cycles; too few to compare resident memory", count);
            return;
        }
        // Settled, the program stays within some 60 KiB over 150 cycles.
        // Keeping the state of the windows closed in a cycle (their captions)
        // costs about 5 KiB a cycle, and a widget kept far more; either
        // exceeds this bound.
        const long secondHalf = last - afterWarmUp;
        const long bound = static_cast<long>(count - half) * kibPerCycle;
        qInfo("%d cycles; resident memory %ld KiB after the warm-up of %d cycles, %ld KiB at the "
              "end (%+ld KiB, at most %ld allowed)",
              count, afterWarmUp, half, last, secondHalf, bound);
        QVERIFY2(secondHalf <= bound,
                 qPrintable(QStringLiteral("grew by %1 KiB over the last %2 cycles")
                                .arg(secondHalf)
                                .arg(count - half)));
        // The full run holds the program to less than 1 MiB of growth in all.
        if (count >= 1000)
            QVERIFY2(last - after100 < 1024,
                     qPrintable(QStringLiteral("grew by %1 KiB").arg(last - after100)));
    }

  private:
    // One run of the program that shows every window and closes it again.
    // The cycles take turns on how: Start Program by menu or button, the
    // lesson menu ended by its End button or its close box, lesson windows
    // closed before and after it. Every third cycle a second, short run ends
    // at the welcome window, by End or by its close box.
    void cycle(int c) {
        {
            Program p;
            p.window("Form1")->findChild<QAction*>(QStringLiteral("about"))->trigger();
            p.table.click("Form1", c % 2 ? "start" : "Command2");
            Program::settle();
            QVERIFY(p.window("Form2"));
            QCOMPARE(quillora::testing::lessons().size(), std::size_t(6));
            for (int i = 0; i < 6; ++i)
                p.table.click("Form2", lessonButton(i));
            // A lesson shown again is only raised.
            p.table.click("Form2", lessonButton(c % 6));
            Program::settle();
            QCOMPARE(Program::visibleTopLevels(), 7);
            for (int i = 0; i < 3; ++i)
                p.window(lesson((c + i) % 6))->close();
            if (c % 4 < 2)
                p.table.click("Form2", "Command11");
            else
                p.window("Form2")->close();
            Program::settle();
            QVERIFY(!p.table.ended());
            for (int i = 3; i < 6; ++i)
                p.window(lesson((c + i) % 6))->close();
            Program::settle();
            QVERIFY(p.table.ended());
            QVERIFY(p.table.openWindows().empty());
            QCOMPARE(formWindowsAlive(), 0);
        }
        if (c % 3 == 0) {
            Program p;
            if (c % 2)
                p.table.click("Form1", "Command3");
            else
                p.window("Form1")->close();
            Program::settle();
            QVERIFY(p.table.ended());
            QCOMPARE(formWindowsAlive(), 0);
        }
        Program::settle();
        QCOMPARE(formWindowsAlive(), 0);
    }
};

QTEST_MAIN(LifecycleSoakTest)
#include "lifecycle_soak_test.moc"
