#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

// What a user and a window manager see of a program's window on an X server:
// found, measured, photographed, clicked with the real pointer and asked to
// close, all from outside the program.
class X11Session
{
public:
    using Window = unsigned long;

    struct Rect
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    struct SizeLimits
    {
        int minWidth = 0;
        int minHeight = 0;
        int maxWidth = 0;
        int maxHeight = 0;
    };

    struct Image
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels; // 0xRRGGBB, row by row

        // What at() gives for a point the image does not have (an image of
        // a window that could not be photographed has none): no colour.
        static constexpr std::uint32_t outside = 0xFF000000;
        std::uint32_t at(int x, int y) const;
        // How many pixels of a rectangle differ from another image of the same size.
        int differences(const Image &other, const Rect &area) const;
    };

    explicit X11Session(const std::string &display);
    ~X11Session();
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    bool connected() const { return display != nullptr; }
    Rect screenSize() const;
    Window root() const;
    // A property of 32-bit values (CARDINAL, WINDOW, ATOM), as a window
    // manager sets them (_NET_WORKAREA on the root, _NET_FRAME_EXTENTS on a
    // window); empty where it is not set.
    std::vector<long> cardinals(Window window, const char *name, const char *type) const;

    // The top-level window of a process once it is on the screen.
    std::optional<Window> waitForWindow(pid_t pid, std::chrono::milliseconds timeout) const;

    std::string title(Window window) const;
    std::optional<SizeLimits> sizeLimits(Window window) const;
    // Where and how large the program asked the window manager to put the
    // window (WM_NORMAL_HINTS), which a reparenting window manager may not
    // follow; nothing when it asked for no place.
    std::optional<Rect> requestedGeometry(Window window) const;
    // The window functions the program allows (_MOTIF_WM_HINTS), or nothing
    // when it sets none.
    std::optional<long> allowedFunctions(Window window) const;
    Rect geometry(Window window) const; // on the screen
    Image screenshot(Window window) const;

    // A real press and release of the left button at a point of the screen.
    void click(int x, int y) const;
    // A real press and release of a key, by its keysym's name ("Tab",
    // "Down", "space"), to the window that has the keyboard.
    void pressKey(const char *keysym) const;
    // What the close box asks of a program: WM_DELETE_WINDOW.
    void requestClose(Window window) const;

private:
    std::optional<Window> findOwnedBy(Window parent, pid_t pid, int depth) const;
    std::optional<std::vector<unsigned char>> property(Window window, const char *name,
                                                       const char *type) const;

    _XDisplay *display = nullptr;
};
