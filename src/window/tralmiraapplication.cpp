#include "tralmiraapplication.h"

#include "version.h"
#include "windowdesign.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace TralmiraApplication {

void translateToolkit(QCoreApplication &application)
{
    // Where Qt keeps them, or beside the program, where windeployqt puts them.
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath()
                                  + QStringLiteral("/translations")};
    auto *translator = new QTranslator(&application);
    for (const QString &folder : folders) {
        if (translator->load(QStringLiteral("qtbase_bg"), folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    }
    delete translator;
}

void prepare(QCoreApplication &application)
{
    QCoreApplication::setApplicationName(QStringLiteral("Tralmira"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRALMIRA_VERSION));
    if (qobject_cast<QGuiApplication *>(&application)) {
        QGuiApplication::setDesktopFileName(QStringLiteral(TRALMIRA_APP_ID));
        // The window's face for everything the toolkit shows of its own too
        // (the text box's context menu): Qt would otherwise load the
        // platform's default face at start for a text box that never shows it.
        QGuiApplication::setFont(WindowDesign::font());
    }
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
