#pragma once

#include "windowplacement.h"

#include <chrono>
#include <optional>
#include <string>

// What an X window manager adds around a window (title bar, borders), asked
// before the window is mapped, as the window manager specification lets a
// program ask (_NET_REQUEST_FRAME_EXTENTS): on a window of its own that is
// never shown, over a connection of its own, so that Qt's event thread
// takes none of the answers. xcb only, no Qt.
namespace FrameExtentsX11 {

// In device pixels; nothing where no window manager runs, where it does not
// offer to tell, or has not told within the wait.
std::optional<WindowPlacement::Extents> ask(const std::string &display,
                                            std::chrono::milliseconds wait);

} // namespace FrameExtentsX11
