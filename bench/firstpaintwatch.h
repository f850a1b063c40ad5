#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

struct _XDisplay;

// Sees, from outside, when a new top-level window on an X server is first
// painted in full: the X Damage extension reports every drawing on the
// window, and the first paint is done when the damage covers the window.
class FirstPaintWatch
{
public:
    explicit FirstPaintWatch(const std::string &display);
    ~FirstPaintWatch();
    FirstPaintWatch(const FirstPaintWatch &) = delete;
    FirstPaintWatch &operator=(const FirstPaintWatch &) = delete;

    bool ready() const { return display != nullptr && damageEvent >= 0; }

    // Waits for the next window of at least the given size to be painted;
    // the moment it was, or nothing when the time ran out.
    std::optional<std::chrono::steady_clock::time_point> waitForPaint(int minWidth, int minHeight,
                                                                      std::chrono::milliseconds timeout);

private:
    _XDisplay *display = nullptr;
    int damageEvent = -1;
};
