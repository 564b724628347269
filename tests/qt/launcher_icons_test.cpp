// The larger icons that launchers show, as a real PNG decoder reads them:
// each has its size and its transparency, and shows the motif of the 32 x 32
// window icon at the same places, in the same colours.
#include <QImage>
#include <QTest>

namespace {

// What a point of an icon shows, in the few classes the motif has.
enum class Part { Nothing, Balloon, Edge, Glyph };

Part partOf(QRgb p) {
    if (qAlpha(p) < 128)
        return Part::Nothing;
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (b > 160 && r < 100 && g < 100)
        return Part::Glyph;
    if (r > 200 && g > 200 && b > 200)
        return Part::Balloon;
    return Part::Edge; // black outline, grey outline and shadow
}

QImage load(const QString& name) {
    QImage image(QStringLiteral(QUILLORA_ART_DIR "/") + name);
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class LauncherIconsTest : public QObject {
    Q_OBJECT
  private slots:
    void matchesTheWindowIcon_data() {
        QTest::addColumn<int>("size");
        for (int size : {48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void matchesTheWindowIcon() {
        QFETCH(int, size);
        const QImage icon = load(QStringLiteral("question-%1.png").arg(size));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        // The drawing leaves a margin: every edge row and column is clear.
        for (int i = 0; i < size; ++i)
            for (QPoint p : {QPoint(i, 0), QPoint(0, i), QPoint(i, size - 1), QPoint(size - 1, i)})
                QCOMPARE(qAlpha(icon.pixel(p)), 0);
        // Some pixels are partly covered: the edges are smoothed, not steps.
        int partial = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                partial += qAlpha(icon.pixel(x, y)) > 0 && qAlpha(icon.pixel(x, y)) < 255;
        QVERIFY2(partial >= size, qPrintable(QString::number(partial)));

        // The large icons show the 32 x 32 units from -2, -1.25 over 36 units;
        // at every pixel centre of the window icon, the large one shows the
        // same part of the motif, save along its edges.
        const QImage small = load(QStringLiteral("question-32.png"));
        QCOMPARE(small.size(), QSize(32, 32));
        int same = 0, glyph = 0, glyphSame = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int lx = static_cast<int>((x + 0.5 + 2.0) / 36.0 * size);
                const int ly = static_cast<int>((y + 0.5 + 1.25) / 36.0 * size);
                const Part want = partOf(small.pixel(x, y));
                const Part got = partOf(icon.pixel(lx, ly));
                same += want == got;
                if (want == Part::Glyph) {
                    ++glyph;
                    glyphSame += got == Part::Glyph;
                }
            }
        QVERIFY2(same >= 32 * 32 * 85 / 100, qPrintable(QString::number(same)));
        QVERIFY(glyph > 0);
        QVERIFY2(glyphSame >= glyph * 70 / 100,
                 qPrintable(QStringLiteral("%1 of %2").arg(glyphSame).arg(glyph)));
    }
};

QTEST_MAIN(LauncherIconsTest)
#include "launcher_icons_test.moc"
