#pragma once

#include "windowplacement.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct xcb_connection_t;

// What an X server tells a program before its window is mapped, over
// connections of the program's own, so that Qt's event thread takes none of
// the answers. xcb only, no Qt.
namespace X11Server {

// Whether a window manager runs that offers to tell, asked over a
// connection that is there already (Qt's): no window manager, no second
// connection.
bool offersFraming(xcb_connection_t *connection);
// What the window manager adds around a window (title bar, borders), as the
// EWMH conventions let a program ask on a window of its own that is never
// shown (_NET_REQUEST_FRAME_EXTENTS), and the work area its panels leave
// (_NET_WORKAREA). Nothing where no window manager offers to tell, or where
// it has not told within the wait.
std::optional<WindowPlacement::Framing> askFraming(const std::string &display,
                                                   std::chrono::milliseconds wait);

// The session bus that dbus-launch --autolaunch keeps on the X server for
// the user, as libdbus finds it where no address is named (after su, or with
// display managers that start the bus so): the owner of the selection
// _DBUS_SESSION_BUS_SELECTION_<user>_<machine id> holds its address in the
// property _DBUS_SESSION_BUS_ADDRESS. Empty where there is none.
std::string sessionBusAddress(const std::string &display);

// Whether the X server is XWayland: its screen's name, as Qt 6.4 names
// XWayland's outputs ("XWAYLAND0"), or the extension XWayland 23.1 and later
// have.
bool isXWayland(xcb_connection_t *connection, std::string_view screenName);

} // namespace X11Server
