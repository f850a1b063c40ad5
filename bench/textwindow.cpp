// The floor under Tralmira's start-up (see TextFloor), started as Tralmira
// is started, for startup_bench to measure beside it.

#include "textfloor.h"
#include "windowdesign.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(WindowDesign::font());
    TextFloor window;
    window.show();
    return QApplication::exec();
}
