#pragma once

#include "windowplacement.h"

#include <chrono>
#include <optional>
#include <string>

struct xcb_connection_t;

// What an X window manager adds around a window (title bar, borders), asked
// before the window is mapped, as the EWMH conventions let a
// program ask (_NET_REQUEST_FRAME_EXTENTS): on a window of its own that is
// never shown, over a connection of its own, so that Qt's event thread
// takes none of the answers. xcb only, no Qt.
namespace FrameExtentsX11 {

// Whether a window manager runs that offers to tell, asked over a
// connection that is there already (Qt's): no window manager, no second
// connection.
bool offered(xcb_connection_t *connection);

// Whether the X server is XWayland, as XWayland 23.1 and later say in an
// extension of that name.
bool isXWayland(xcb_connection_t *connection);

// In device pixels; nothing where no window manager runs, where it does not
// offer to tell, or has not told within the wait.
std::optional<WindowPlacement::Extents> ask(const std::string &display,
                                            std::chrono::milliseconds wait);

} // namespace FrameExtentsX11
