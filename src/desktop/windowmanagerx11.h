#pragma once

#include "windowplacement.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct xcb_connection_t;

// What an X window manager tells a program before its window is mapped, as
// the EWMH conventions let it ask: the frame it adds (title bar, borders;
// _NET_REQUEST_FRAME_EXTENTS, on a window of the program's own that is never
// shown) and the work area its panels leave (_NET_WORKAREA), in the X
// server's pixels. Over a connection of its own, so that Qt's event thread
// takes none of the answers. xcb only, no Qt.
namespace WindowManagerX11 {

struct Told
{
    WindowPlacement::Extents frame;
    WindowPlacement::Rect workArea;
};

// Whether a window manager runs that offers to tell, asked over a
// connection that is there already (Qt's): no window manager, no second
// connection.
bool offered(xcb_connection_t *connection);

// Nothing where no window manager offers to tell, or where it has not told
// within the wait.
std::optional<Told> ask(const std::string &display, std::chrono::milliseconds wait);

// Whether the X server is XWayland: its screen's name, as Qt 6.4 names
// XWayland's outputs ("XWAYLAND0"), or the extension XWayland 23.1 and later
// have.
bool isXWayland(xcb_connection_t *connection, std::string_view screenName);

} // namespace WindowManagerX11
