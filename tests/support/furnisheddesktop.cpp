/*
 * Starts openbox and then, if asked, a panel client as child processes on a running X server, and
 * holds the constructor until both can be seen at work through X properties. Each step rests on
 * the one before: the theme files lie in the home before openbox starts, and the panel starts once
 * openbox has answered a client message. The first step that fails leaves its reason in the
 * problem string and skips the rest. The helpers above the constructor write the theme and put the
 * question to the window manager.
 */
#include "furnisheddesktop.h"

#include "filecontents.h"
#include "runningprogram.h"
#include "x11session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <fstream>

namespace {

constexpr const char *openbox = "/usr/bin/openbox";
constexpr const char *openboxConfiguration = "/etc/xdg/openbox/rc.xml";

// Openbox's own configuration in the home, naming a theme of the test's:
// 12-pixel borders, and a title bar that makes the frame 58 pixels high
// above the window with openbox's default title font. Empty where it is
// written; otherwise why not.
std::string themeXfcesFrame(const std::filesystem::path &home)
{
    std::string configuration = fileContents(openboxConfiguration);
    const std::string stockTheme = "<name>Clearlooks</name>";
    // Only the first mention of the stock theme is replaced. A configuration without it is
    // reported, since openbox would then draw its frame from another theme and the expected sizes
    // would not hold.
    const std::size_t named = configuration.find(stockTheme);
    if (named == std::string::npos)
        return std::string(openboxConfiguration) + " names no Clearlooks theme to replace";
    configuration.replace(named, stockTheme.size(), "<name>xfce-at-192-dpi</name>");
    std::filesystem::create_directories(home / ".config/openbox");
    std::ofstream(home / ".config/openbox/rc.xml") << configuration;
    // Openbox looks a theme up by its folder under .themes, so this folder's name must stay the
    // same as the one put into rc.xml above.
    std::filesystem::create_directories(home / ".themes/xfce-at-192-dpi/openbox-3");
    std::ofstream(home / ".themes/xfce-at-192-dpi/openbox-3/themerc")
        << "border.width: 12\npadding.height: 11\nwindow.handle.width: 0\n"
           "window.client.padding.width: 0\nwindow.client.padding.height: 0\n";
    return {};
}

// Whether the window manager answers a program's question for a frame's
// extents: openbox names itself on the root before it takes questions, and
// on a loaded machine some while before; what comes in between it drops.
bool answersFrameExtents(const std::string &name, std::chrono::milliseconds timeout)
{
    Display *display = XOpenDisplay(name.c_str());
    if (!display)
        return false;
    // The probe is never mapped. It only gives the window manager a window on which to set the
    // property that is read back below.
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0,
                                             0, 0);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    // Asked again and again: what comes while openbox still starts, it drops.
    int polls = 0;
    const bool answered = waitUntil(
        [&] {
            // waitUntil sleeps 20 ms between polls, so the question goes out at polls 0, 10, 20
            // and so on, about every 200 ms, while the answer is looked for at each poll.
            if (polls++ % 10 == 0) {
                XSendEvent(display, DefaultRootWindow(display), False,
                           SubstructureRedirectMask | SubstructureNotifyMask, &request);
                XFlush(display);
            }
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char *data = nullptr;
            // The length of 4 counts 32-bit units, one for each side of the frame. While the
            // property is absent, count comes back as 0 and the poll goes on.
            XGetWindowProperty(display, probe, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                               &count, &remaining, &data);
            // Xlib allocates the data anew at each call, so it is freed within the poll.
            if (data)
                XFree(data);
            return count == 4;
        },
        timeout);
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return answered;
}

} // namespace

FurnishedDesktop::FurnishedDesktop(const std::string &display, const std::filesystem::path &home,
                                   const std::string &panelProgram, int panelHeight,
                                   std::chrono::milliseconds timeout, Frame frame)
{
    if (!std::filesystem::exists(openbox)) {
        problem = std::string(openbox) + " is not there: Debian's openbox package is needed";
        return;
    }
    // The theme has to be written before openbox starts, as it reads its configuration then. With
    // Frame::Openbox the problem stays empty and the home's configuration is left alone.
    if (frame == Frame::XfceAt192Dpi)
        problem = themeXfcesFrame(home);
    if (!problem.empty())
        return;
    const X11Session session(display);
    if (!session.connected()) {
        problem = "no connection to the X server " + display;
        return;
    }
    const std::vector<std::string> environment{"DISPLAY=" + display, "HOME=" + home.string()};
    windowManager = std::make_unique<ChildProcess>(
        std::vector<std::string>{openbox, "--sm-disable"}, environment,
        (home / "openbox-errors").string(), ChildProcess::Environment::Empty);
    const X11Session::Window root = session.root();
    // This wait, the one for the frame extents and the one for the panel each get the whole
    // timeout, so the constructor can take about three times as long as the caller gave.
    if (!waitUntil([&] { return !session.cardinals(root, "_NET_SUPPORTING_WM_CHECK", "WINDOW").empty(); },
                   timeout)) {
        problem = "openbox did not start: " + fileContents(home / "openbox-errors");
        return;
    }
    if (!answersFrameExtents(display, timeout)) {
        problem = "openbox never told a window's frame extents: "
                  + fileContents(home / "openbox-errors");
        return;
    }
    if (panelHeight <= 0)
        return;
    panel = std::make_unique<ChildProcess>(
        std::vector<std::string>{panelProgram, std::to_string(panelHeight)}, environment,
        (home / "panel-errors").string(), ChildProcess::Environment::Empty);
    std::vector<long> area;
    if (!waitUntil(
            [&] {
                area = session.cardinals(root, "_NET_WORKAREA", "CARDINAL");
                // The work area is given as x, y, width and height, so the second value is its top
                // edge: a panel 40 pixels high is taken into account once it reads 40. Only the
                // first desktop's four values are looked at.
                return area.size() >= 4 && area[1] == panelHeight;
            },
            timeout))
        problem = "openbox's work area never left the panel out (it starts "
                  + (area.size() >= 2 ? std::to_string(area[1]) : std::string("nowhere"))
                  + " px down), the panel " + panel->ending() + ": "
                  + fileContents(home / "panel-errors");
}

FurnishedDesktop::~FurnishedDesktop()
{
    // The panel goes while its window manager still runs, the reverse of the order they started
    // in. After an early return either pointer may be null, and reset() then does nothing.
    panel.reset();
    windowManager.reset();
}
