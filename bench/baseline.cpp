// The start-up baseline: the least a Qt Widgets program of the same kind
// costs. One top-level window with one push button, a 300 x 50 picture and
// about forty lines of word-wrapped text that the window paints itself. It
// uses nothing of Quillora, so the start-up bench can tell the toolkit's share
// of the program's start-up and memory from the program's own.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace {

// The picture is made in code: a blue field with a darker band, 300 x 50.
QImage makePicture() {
    QImage image(300, 50, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, y >= 20 && y < 30 ? qRgb(0, 0, 128) : qRgb(0, 128, 255));
    return image;
}

// About forty lines at the default font and the window's width.
QString makeText() {
    const QString sentences[] = {
        QStringLiteral("A window is a rectangle on the screen that belongs to one program. "),
        QStringLiteral("The program paints it whenever the desktop asks, line by line. "),
        QStringLiteral("Long text is broken between words so that it fits the width. "),
        QStringLiteral("Nothing here is read from a file or kept between runs. "),
    };
    QString text;
    for (int i = 0; i < 56; ++i)
        text += sentences[i % 4];
    return text;
}

class BaselineWindow : public QWidget {
  public:
    BaselineWindow() : picture_(makePicture()), text_(makeText()) {
        setWindowTitle(QStringLiteral("Baseline"));
        auto* button = new QPushButton(QStringLiteral("Close"), this);
        button->setGeometry(230, 652, 100, 28);
        connect(button, &QPushButton::clicked, this, &QWidget::close);
        setGeometry(76, 100, 560, 690);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.drawImage(QPoint(130, 10), picture_);
        p.setPen(palette().windowText().color());
        p.drawText(QRect(10, 70, width() - 20, 575), Qt::TextWordWrap | Qt::AlignLeft, text_);
    }

  private:
    QImage picture_;
    QString text_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BaselineWindow window;
    window.show();
    return QApplication::exec();
}
