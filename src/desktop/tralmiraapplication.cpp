#include "tralmiraapplication.h"

#include "startupmessages.h"
#include "startupplan.h"
#include "toolkitmessages.h"
#include "version.h"
#include "windowdesign.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>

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
            // Asked first, it answers only what Qt's translation lacks.
            QCoreApplication::installTranslator(new ToolkitMessages::HelpTextGaps(&application));
            return;
        }
    }
    delete translator;
}

namespace {

// The first option as the user wrote it that the parser did not know. Qt's
// own options (-platform and the like) are gone from the list by now.
QString unknownOptionIn(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1))
        if (argument.startsWith(u'-')
            && std::ranges::find(answeredOptions, argument.section(u'=', 0, 0).toStdString())
                   == answeredOptions.end())
            return argument;
    return arguments.value(1);
}

} // namespace

bool prepare(QCoreApplication &application)
{
    QCoreApplication::setApplicationName(QStringLiteral("Tralmira"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRALMIRA_VERSION));
    if (qobject_cast<QGuiApplication *>(&application)) {
        QGuiApplication::setDesktopFileName(QStringLiteral(TRALMIRA_APP_ID));
        // The window's face for what the toolkit shows of its own too (the
        // text box's context menu): Qt would otherwise load the platform's
        // default face at start for a menu that may never show.
        QGuiApplication::setFont(WindowDesign::font());
    }
    translateToolkit(application);

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(TRALMIRA_DESCRIPTION));
    options.addHelpOption();
    options.addVersionOption();
    QStringList arguments = QCoreApplication::arguments();
#ifndef Q_OS_WIN
    // Qt takes -? for help on Windows only; the program answers it everywhere.
    for (QString &argument : arguments)
        if (argument == u"-?")
            argument = QStringLiteral("-h");
#endif
    if (!options.parse(arguments)) {
        StartupMessages::say(StartupMessages::unknownOption(
            StartupMessages::userLanguage(processEnvironment),
            unknownOptionIn(arguments).toStdString()));
        return false;
    }
    // Known options alone: Qt answers --help, --help-all and --version.
    options.process(arguments);
    return true;
}

int answerCommandLine(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    return prepare(application) ? 0 : 1;
}

} // namespace TralmiraApplication
