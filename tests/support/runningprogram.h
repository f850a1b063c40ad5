#pragma once

#include "childprocess.h"
#include "fontconfiguration.h"
#include "x11session.h"
#include "xvfbserver.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

// The built program started on an X server of its own, at a scale factor,
// with its window found and painted. It sees nothing of the machine's
// environment but what isolatedEnvironment() gives, and the fonts of the
// Debian package alone (FontConfiguration::packagedFonts()). Places are given in the window's
// logical pixels, as it is designed, and scaled here.
// The X server's screen in device pixels; zero: 1024 × 768 logical pixels.
struct ScreenSize
{
    int width = 0;
    int height = 0;
};

class RunningProgram
{
public:
    // What a test sets up on the X server before the program starts, given
    // the display's name.
    using SessionSetup = std::function<void(const std::string &display)>;

    // environment: variables for the program, in place of the defaults of
    // the same name; a name alone, without "=", leaves that default out.
    RunningProgram(const std::vector<std::string> &command, double scale,
                   std::chrono::milliseconds startTimeout,
                   const std::vector<std::string> &environment = {}, ScreenSize screen = {},
                   const SessionSetup &setup = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    // Why the program is not on the screen; empty when it is.
    const std::string &failure() const { return problem; }

    const X11Session &x11() const { return *session; }
    X11Session::Window window() const { return shownWindow; }
    ChildProcess &process() { return *child; }
    double scale() const { return factor; }
    // Where the program keeps its home, for a look at what it left there.
    std::filesystem::path home() const { return runtimeDir / "home"; }

    X11Session::Image screenshot() const { return session->screenshot(shownWindow); }
    // The colour in the middle of a logical pixel.
    std::uint32_t pixel(const X11Session::Image &image, int x, int y) const;
    X11Session::Rect device(const X11Session::Rect &logical) const;
    void clickAt(const X11Session::Rect &logical) const;
    // Waits until the area shows something else than it did.
    bool changes(const X11Session::Image &before, const X11Session::Rect &logical,
                 std::chrono::milliseconds timeout) const;
    // What the program wrote to its standard error.
    std::string errors() const;

private:
    double factor;
    FontConfiguration fonts{FontConfiguration::packagedFonts()};
    std::filesystem::path runtimeDir;
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<ChildProcess> child;
    std::unique_ptr<X11Session> session;
    X11Session::Window shownWindow = 0;
    std::string problem;
};

// Closes a window as its close box does and waits for its program to end by
// itself: empty where it ended with status 0; otherwise how it ended, for a
// test's message.
std::string closedWithStatusZero(const X11Session &x11, X11Session::Window window,
                                 ChildProcess &program,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Polls a condition until it holds or the time is up.
template<typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}
