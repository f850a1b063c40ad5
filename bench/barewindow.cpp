// The yardstick for start-up: the least a Qt Widgets program of the same
// size shows, one window with one label.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(493, 395);
    QLabel label(QStringLiteral("Тралмира"), &window);
    label.move(48, 0);
    window.show();
    return QApplication::exec();
}
