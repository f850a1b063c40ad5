#include "tralmiraapplication.h"

#include "version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace TralmiraApplication {

namespace {

// Qt's own texts (the text box's context menu, the help of the command
// line) in Bulgarian, as the window is, whatever the system's language.
// Without Qt's translations installed they stay as Qt has them.
void translateToolkit(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_bg"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void prepare(QCoreApplication &application)
{
    QCoreApplication::setApplicationName(QStringLiteral("Tralmira"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRALMIRA_VERSION));
    if (qobject_cast<QGuiApplication *>(&application))
        QGuiApplication::setDesktopFileName(QStringLiteral(TRALMIRA_APP_ID));
    translateToolkit(application);

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(TRALMIRA_DESCRIPTION));
    options.addHelpOption();
    options.addVersionOption();
    options.process(application);
}

int answerCommandLine(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    prepare(application);
    return 0;
}

} // namespace TralmiraApplication
