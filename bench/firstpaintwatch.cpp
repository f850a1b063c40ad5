/*
 * Takes a new window as painted once the areas of its damage reports add up to its own area. The
 * constructor connects and asks for the root's creation events, so the watch must exist before the
 * watched program starts. waitForPaint uses the connection unchecked and needs ready() to be true
 * first.
 */
#include "firstpaintwatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <map>
#include <poll.h>

namespace {

// Windows may go before their damage is created or be input only; such
// errors say nothing about the paint.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

FirstPaintWatch::FirstPaintWatch(const std::string &name)
    : display(XOpenDisplay(name.c_str()))
{
    if (!display)
        return;
    // The handler holds for the whole process; Xlib's default one would end the program on such an
    // error.
    XSetErrorHandler(ignoreErrors);
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &errorBase)) {
        // Keeps ready() false although the connection is open; the destructor still closes it.
        damageEvent = -1;
        return;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Waits until the server has handled the request, so that no window created from here on is
    // missed.
    XSync(display, False);
}

FirstPaintWatch::~FirstPaintWatch()
{
    if (display)
        XCloseDisplay(display);
}

std::optional<std::chrono::steady_clock::time_point>
FirstPaintWatch::waitForPaint(int minWidth, int minHeight, std::chrono::milliseconds timeout)
{
    struct Watched
    {
        Damage damage;
        long area;
        long painted;
    };
    std::map<Window, Watched> windows;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};

    while (std::chrono::steady_clock::now() < deadline) {
        // Looks at Xlib's own queue before polling: events already read from the socket would not
        // wake poll().
        if (!XPending(display)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // At least 1 ms: a remainder under a millisecond rounds to 0 and would spin, and a
            // negative timeout would wait without end.
            poll(&connection, 1, static_cast<int>(std::max<long>(1, left.count())));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            const XCreateWindowEvent &created = event.xcreatewindow;
            if (created.width >= minWidth && created.height >= minHeight) {
                // Raw rectangles report each drawing as it happens, with no need to subtract the
                // damage in between.
                const Damage damage = XDamageCreate(display, created.window,
                                                    XDamageReportRawRectangles);
                windows[created.window] = {damage, long(created.width) * created.height, 0};
            }
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto &damaged = reinterpret_cast<const XDamageNotifyEvent &>(event);
            const auto found = windows.find(damaged.drawable);
            if (found == windows.end())
                continue;
            found->second.painted += long(damaged.area.width) * damaged.area.height;
            // A window of 493 by 395 is done at 194735 damaged pixels, in one report or several.
            if (found->second.painted >= found->second.area) {
                // Taken before the clean-up, whose round trip to the server would otherwise count
                // as painting time.
                const auto now = std::chrono::steady_clock::now();
                for (auto &[window, watched] : windows)
                    XDamageDestroy(display, watched.damage);
                XSync(display, False);
                return now;
            }
        }
    }
    for (auto &[window, watched] : windows)
        XDamageDestroy(display, watched.damage);
    return std::nullopt;
}
