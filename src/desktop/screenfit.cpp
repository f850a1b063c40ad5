#include "screenfit.h"

#include "windowdesign.h"
#include "windowplacement.h"

#ifdef TRALMIRA_ASKS_X11_FRAME
#include "x11server.h"
#endif

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ScreenFit {

namespace {

// What an X window manager told of its frame and work area, in the X
// server's pixels, which no scale of Qt's changes.
std::optional<WindowPlacement::Framing> framed;

#ifdef TRALMIRA_ASKS_X11_FRAME
xcb_connection_t *x11Connection()
{
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return QGuiApplication::platformName() == u"xcb" && x11 ? x11->connection() : nullptr;
}
#endif

void askWindowManager()
{
#ifdef TRALMIRA_ASKS_X11_FRAME
    // A window manager answers at once, a loaded or starting one within a
    // few seconds; one that does not is not waited for longer, and the
    // window is placed as without one.
    if (xcb_connection_t *connection = x11Connection();
        connection && X11Server::offersFraming(connection))
        framed = X11Server::askFraming(qEnvironmentVariable("DISPLAY").toStdString(),
                                       std::chrono::seconds(3));
#endif
}

bool onXWayland(const QScreen &screen)
{
#ifdef TRALMIRA_ASKS_X11_FRAME
    return X11Server::isXWayland(x11Connection(), screen.name().toStdString());
#else
    Q_UNUSED(screen);
    return false;
#endif
}

WindowPlacement::Rect toPlacement(const QRect &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The window manager's work area on the screen, in device pixels.
WindowPlacement::Rect workAreaOn(const QScreen &screen)
{
    const double ratio = screen.devicePixelRatio();
    const QRect logical = screen.geometry();
    const QRect device(QPoint(static_cast<int>(std::lround(logical.x() * ratio)),
                              static_cast<int>(std::lround(logical.y() * ratio))),
                       QSize(static_cast<int>(std::lround(logical.width() * ratio)),
                             static_cast<int>(std::lround(logical.height() * ratio))));
    const QRect area = device.intersected(QRect(framed->workArea.x, framed->workArea.y,
                                                framed->workArea.width, framed->workArea.height));
    return toPlacement(area);
}

// What the screen leaves for the client area, in logical pixels. Where
// neither the frame nor the work area is told, on Wayland and through
// XWayland, the usual ones are counted; an available area smaller than the
// output is one that was told.
QSize roomFor(const QScreen &screen)
{
    const double ratio = screen.devicePixelRatio();
    if (framed) {
        const WindowPlacement::Rect room =
            WindowPlacement::room(workAreaOn(screen), framed->frame, ratio);
        return {room.width, room.height};
    }
    const bool areaTold = screen.availableGeometry() != screen.geometry();
    WindowPlacement::Extents allowance;
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        allowance = WindowPlacement::waylandAllowance(areaTold);
    else if (onXWayland(screen))
        allowance = WindowPlacement::inLogicalPixels(WindowPlacement::xwaylandAllowance(areaTold),
                                                     ratio);
    const WindowPlacement::Rect room =
        WindowPlacement::room(toPlacement(screen.availableGeometry()), allowance);
    return {room.width, room.height};
}

// Shrunk, the rows are to hold the style's radio circles, which keep their
// size.
bool shrunkRowsHoldTheCircles(double shrink)
{
    const int row = static_cast<int>(std::lround(WindowDesign::slotHeight * shrink
                                                 / WindowDesign::twipsPerPixel));
    return row >= QApplication::style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight);
}

// 1 where the window fits the primary screen; otherwise the factor below 1
// at which it would.
double fittingShrink()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? WindowDesign::fittingScale(roomFor(*screen)) : 1.0;
}

} // namespace

std::unique_ptr<QApplication> createApplication(int &argc, char **argv)
{
    // Qt takes its own options (-platform and the like) out of argv.
    const std::vector<char *> given(argv, argv + argc + 1);
    auto application = std::make_unique<QApplication>(argc, argv);
    askWindowManager();
    const double fit = fittingShrink();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    if (fit >= 1.0)
        return application;
    if (ratio <= 1.0 || shrunkRowsHoldTheCircles(fit)) {
        WindowDesign::setShrink(fit);
        return application;
    }
    // At the ratio at which the design fits, but never below 1, where Qt's
    // widgets cut their children; on top of the user's own factor.
    bool userSet = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&userSet);
    application.reset();
    qputenv("QT_SCALE_FACTOR",
            QByteArray::number((userSet ? factor : 1.0) * std::max(fit, 1.0 / ratio), 'g', 8));
    std::copy(given.begin(), given.end(), argv);
    argc = static_cast<int>(given.size()) - 1;
    application = std::make_unique<QApplication>(argc, argv);
    WindowDesign::setShrink(std::min(1.0, fittingShrink()));
    return application;
}

void place(QWidget &window)
{
    if (!framed || !window.screen())
        return;
    const WindowPlacement::Rect client =
        WindowPlacement::centredClient(workAreaOn(*window.screen()), window.width(),
                                       window.height(), framed->frame,
                                       window.screen()->devicePixelRatio());
    // The client area's place, which the window manager keeps (static
    // gravity) and frames around.
    window.setGeometry(client.x, client.y, client.width, client.height);
}

} // namespace ScreenFit
