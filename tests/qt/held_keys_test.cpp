// Which presses repeat a key held down: sequences of presses and releases as
// the window systems deliver them, and the verdict on each press.
#include "platform/qt/held_keys.h"

#include <QStringList>
#include <QTest>

using quillora::qt::HeldKeys;

class HeldKeysTest : public QObject {
    Q_OBJECT

  private slots:
    // The events: p a press, r a release, P and R the same flagged as a
    // repeat by the toolkit, each as code:time; f the application losing
    // the keyboard. The verdicts, one a press: n a new press, r a repeat.
    void pressesAreJudged_data() {
        QTest::addColumn<bool>("serverRepeats");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("verdicts");
        QTest::newRow("pressed and released, twice") << true << "p1:10 r1:20 p1:30"
                                                     << "nn";
        QTest::newRow("held on with no release between")
            << false << "p1:10 p1:700 p1:740 r1:800 p1:900"
            << "nrrn";
        QTest::newRow("flagged by the toolkit") << true << "p1:10 R1:700 P1:700 r1:900 p1:950"
                                                << "nrn";
        QTest::newRow("the X server's pair, unflagged")
            << true << "p1:10 r1:700 p1:700 r1:740 p1:740 r1:900 p1:950"
            << "nrrn";
        QTest::newRow("a pair of one time where the server repeats nothing")
            << false << "p1:10 r1:700 p1:700"
            << "nn";
        QTest::newRow("another key at the release's time") << true << "p1:10 r1:20 p2:20"
                                                           << "nn";
        QTest::newRow("no time known") << true << "p1:0 r1:0 p1:0"
                                       << "nn";
        QTest::newRow("two keys held") << true << "p1:10 p2:20 p1:700 p2:710 r1:800 p2:900"
                                       << "nnrrr";
        QTest::newRow("released in another program") << true << "p1:10 f p1:5000"
                                                     << "nn";
    }
    void pressesAreJudged() {
        QFETCH(bool, serverRepeats);
        QFETCH(QString, events);
        QFETCH(QString, verdicts);
        HeldKeys keys(serverRepeats);
        QString got;
        for (const QString& e : events.split(' ')) {
            if (e == QLatin1String("f")) {
                keys.forget();
                continue;
            }
            const QStringList codeTime = e.mid(1).split(':');
            const HeldKeys::Key key{codeTime[0].toULongLong(), codeTime[1].toULongLong()};
            const bool flagged = e[0].isUpper();
            if (e[0].toLower() == QLatin1Char('p'))
                got += keys.pressed(key, flagged) ? 'r' : 'n';
            else
                keys.released(key, flagged);
        }
        QCOMPARE(got, verdicts);
    }
};

QTEST_GUILESS_MAIN(HeldKeysTest)
#include "held_keys_test.moc"
