#pragma once

// Where the window goes on a desktop whose window manager frames it (a title
// bar with its close box, borders) and whose panels take part of the screen:
// the whole frame inside the work area, centred there. Standard C++ only, in
// the toolkit's logical pixels, so that it is decided, and tested, without
// a display.
namespace WindowPlacement {

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect &, const Rect &) = default;
};

// What the frame adds on each side of the client area.
struct Extents
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const Extents &, const Extents &) = default;
};

// What a window manager tells of the frame it adds and of the work area its
// panels leave, in device pixels.
struct Framing
{
    Extents frame;
    Rect workArea;
};

// Where a Wayland compositor tells a client neither its panels nor where it
// puts the window, what the window must leave of the output: the title bar
// and borders Qt draws itself (its default decoration: 30 pixels above, 3
// on each other side), and, unless the available area is told, the usual
// top panel (weston's desktop shell's and GNOME's are 32 pixels), in
// logical pixels. An assumption where nothing is told: a pupil rather
// loses a little of the window's size than its title bar or its bottom.
inline constexpr Extents qtWaylandDecoration{3, 3, 30, 3};
inline constexpr int usualTopPanel = 32;
Extents waylandAllowance(bool availableAreaTold);

// The same through XWayland where the window manager tells neither its
// frame nor its work area, as weston's does: its frame (a 27-pixel title
// bar, 6-pixel borders) and, unless told, the usual top panel, in the X
// server's pixels.
inline constexpr Extents usualXWaylandFrame{6, 6, 27, 6};
Extents xwaylandAllowance(bool availableAreaTold);

// Extents in device pixels, as the window manager tells them, in logical
// pixels at a device pixel ratio, rounded up so that none is undercounted.
Extents inLogicalPixels(const Extents &device, double ratio);

// The work area and the frame in device pixels, as the window manager tells
// them; what they leave for the client area in logical pixels at a device
// pixel ratio, less what rounding the window's place to a logical pixel may
// take, so that the frame never reaches a device pixel past the work area.
Rect room(const Rect &workArea, const Extents &frame, double ratio = 1.0);

// The client area of a window of the given logical size: its frame centred
// in the work area, and never above or left of it, where the title bar and
// close box would be out of reach; its place rounded up to a logical pixel.
// Without a frame, the client area centred.
Rect centredClient(const Rect &workArea, int width, int height, const Extents &frame,
                   double ratio = 1.0);

} // namespace WindowPlacement
