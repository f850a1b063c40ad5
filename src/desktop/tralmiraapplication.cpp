#include "tralmiraapplication.h"

#include "helptextgaps.h"
#include "startupmessages.h"
#include "startupplan.h"
#include "version.h"
#include "windowdesign.h"
#include "windowplacement.h"

#ifdef TRALMIRA_ASKS_X11_FRAME
#include "frameextentsx11.h"
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace TralmiraApplication {

bool translateToolkit(QCoreApplication &application)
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
            QCoreApplication::installTranslator(new HelpTextGaps(&application));
            return true;
        }
    }
    delete translator;
    return false;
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

// What the window manager adds around the window, in device pixels, as it
// told before the window was made; nothing where none frames it.
WindowPlacement::Extents frame;

WindowPlacement::Extents askForFrame()
{
#ifdef TRALMIRA_ASKS_X11_FRAME
    // A window manager answers at once, a loaded or starting one within a
    // few seconds; one that does not is not waited for longer, and the
    // window is placed as without one.
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == u"xcb" && x11 && x11->connection()
        && FrameExtentsX11::offered(x11->connection()))
        return FrameExtentsX11::ask(qEnvironmentVariable("DISPLAY").toStdString(),
                                    std::chrono::seconds(3))
            .value_or(WindowPlacement::Extents{});
#endif
    return {};
}

WindowPlacement::Rect toPlacement(const QRect &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// XWayland: Qt 6.4 names its screens after XWayland's outputs ("XWAYLAND0"),
// and XWayland 23.1 and later say so themselves.
bool onXWayland(const QScreen &screen)
{
    if (screen.name().startsWith(u"XWAYLAND"))
        return true;
#ifdef TRALMIRA_ASKS_X11_FRAME
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && FrameExtentsX11::isXWayland(x11->connection());
#else
    return false;
#endif
}

// The available area less the frame, in the screen's logical pixels. Where
// neither the frame nor the work area is told, on Wayland and through
// XWayland, the usual ones are counted; an available area smaller than the
// output is one that was told.
QSize roomFor(const QScreen &screen)
{
    const bool areaTold = screen.availableGeometry() != screen.geometry();
    WindowPlacement::Extents allowance = WindowPlacement::waylandAllowance(areaTold);
    if (!QGuiApplication::platformName().startsWith(u"wayland"))
        allowance = WindowPlacement::inLogicalPixels(
            frame == WindowPlacement::Extents{} && onXWayland(screen)
                ? WindowPlacement::xwaylandAllowance(areaTold)
                : frame,
            screen.devicePixelRatio());
    const WindowPlacement::Rect room =
        WindowPlacement::room(toPlacement(screen.availableGeometry()), allowance);
    return {room.width, room.height};
}

} // namespace

std::unique_ptr<QApplication> createApplication(int &argc, char **argv)
{
    // Qt takes its own options (-platform and the like) out of argv.
    const std::vector<char *> given(argv, argv + argc + 1);
    auto application = std::make_unique<QApplication>(argc, argv);
    frame = askForFrame();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double fit = screen ? WindowDesign::fittingScale(roomFor(*screen)) : 1.0;
    if (fit >= 1.0)
        return application;
    // Below a device pixel ratio of 1 Qt's widgets cut their children and
    // leave parts unpainted: there the design shrinks instead, on a ratio
    // of 1.
    const double ratio = screen->devicePixelRatio();
    const bool shrinks = ratio * fit < 1.0;
    if (shrinks) {
        WindowDesign::setShrink(ratio * fit);
        if (ratio == 1.0)
            return application;
    }
    // On top of the scale the platform derives from the screen's resolution,
    // as the user's own factor is.
    bool userSet = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&userSet);
    application.reset();
    qputenv("QT_SCALE_FACTOR",
            QByteArray::number((userSet ? factor : 1.0) * (shrinks ? 1.0 / ratio : fit), 'g', 8));
    std::copy(given.begin(), given.end(), argv);
    argc = static_cast<int>(given.size()) - 1;
    return std::make_unique<QApplication>(argc, argv);
}

void place(QWidget &window)
{
    if (frame == WindowPlacement::Extents{} || !window.screen())
        return;
    const WindowPlacement::Rect client = WindowPlacement::centredClient(
        toPlacement(window.screen()->availableGeometry()), window.width(), window.height(),
        WindowPlacement::inLogicalPixels(frame, window.screen()->devicePixelRatio()));
    // The client area's place, which the window manager keeps (static
    // gravity) and frames around.
    window.setGeometry(client.x, client.y, client.width, client.height);
}

bool prepare(QCoreApplication &application)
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
    const bool inBulgarian = translateToolkit(application);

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
        const std::string line = StartupMessages::unknownOption(
            StartupMessages::userLanguage(processEnvironment),
            unknownOptionIn(arguments).toStdString());
        StartupMessages::say(line);
        return false;
    }
    if (options.isSet(QStringLiteral("version")))
        options.showVersion();
    if (options.isSet(QStringLiteral("help-all"))) {
        // The one option Qt adds of its own to every program's list.
        options.addOption(QCommandLineOption(
            QStringLiteral("qmljsdebugger"),
            inBulgarian ? HelpTextGaps::qmlDebuggerDescription()
                        : QStringLiteral("Activates the QML/JS debugger with a specified port. The"
                                         " value must be of format port:1234[,block]. \"block\""
                                         " makes the application wait for a connection."),
            inBulgarian ? QStringLiteral("стойност") : QStringLiteral("value")));
        options.showHelp();
    }
    if (options.isSet(QStringLiteral("help")))
        options.showHelp();
    return true;
}

int answerCommandLine(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    return prepare(application) ? 0 : 1;
}

} // namespace TralmiraApplication
