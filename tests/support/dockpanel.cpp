// A desktop's panel as an X client of its own: a dock window along the top
// of the screen that reserves its height (a strut), as panels and task bars
// tell the window manager, until it is ended or the X server goes.
// Usage: tralmira_dock_panel HEIGHT (DISPLAY names the server).

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <sys/select.h>

int main(int argc, char *argv[])
{
    const int height = argc > 1 ? std::atoi(argv[1]) : 0;
    Display *display = XOpenDisplay(nullptr);
    if (!display || height <= 0) {
        std::fprintf(stderr, "usage: DISPLAY=:N tralmira_dock_panel HEIGHT\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const Window panel = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                             static_cast<unsigned>(width),
                                             static_cast<unsigned>(height), 0, 0, 0x404040);
    Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<unsigned char *>(&dock), 1);
    // left, right, top, bottom; then the start and end of each along its edge.
    long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char *>(strut), 12);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char *>(strut), 4);
    // A window mapped while the window manager is still starting may be
    // left unmanaged, its strut unread: mapped again until the window
    // manager marks it as its own (WM_STATE).
    XSelectInput(display, panel, PropertyChangeMask);
    const Atom managed = XInternAtom(display, "WM_STATE", False);
    bool isManaged = false;
    while (!isManaged) {
        XMapWindow(display, panel);
        XFlush(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval wait{0, 500000};
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            isManaged = isManaged
                        || (event.type == PropertyNotify && event.xproperty.atom == managed);
        }
        if (!isManaged)
            XUnmapWindow(display, panel);
    }
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
