#include "tralmira.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tralmira"));
    QApplication::setApplicationVersion(QStringLiteral(TRALMIRA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TRALMIRA_APP_ID));

    // Only what every desktop program answers: --help and --version.
    QCommandLineParser options;
    options.addHelpOption();
    options.addVersionOption();
    options.process(app);

    Tralmira window;
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
