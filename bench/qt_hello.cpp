// The floor of a Qt Widgets program for the start-up benchmark: one window
// holding one push button, nothing else.
#include <QApplication>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QPushButton button(QStringLiteral("Hello, world"));
    button.resize(240, 80);
    button.show();
    return QApplication::exec();
}
