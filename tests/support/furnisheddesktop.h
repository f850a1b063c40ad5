#pragma once

#include "childprocess.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

// A desktop as pupils have it, on an X server of a test's own: Debian's
// openbox framing the windows, with its own default configuration (a home
// of the test's), and, where asked, a panel along the top that reserves its
// height. Ready once the window manager names itself on the root window,
// answers a question for a window's frame, and its work area leaves the
// panel out; ended with the object.
class FurnishedDesktop
{
public:
    // The frame openbox draws: its default theme's, or one as Xfce's xfwm4
    // draws at 192 dpi (borders of 12 pixels, 58 above the window).
    enum class Frame { Openbox, XfceAt192Dpi };

    // panelProgram: the dock panel client (tralmira_dock_panel); panelHeight
    // 0 for none.
    FurnishedDesktop(const std::string &display, const std::filesystem::path &home,
                     const std::string &panelProgram, int panelHeight,
                     std::chrono::milliseconds timeout, Frame frame = Frame::Openbox);
    ~FurnishedDesktop();
    FurnishedDesktop(const FurnishedDesktop &) = delete;
    FurnishedDesktop &operator=(const FurnishedDesktop &) = delete;

    // Why the desktop is not there; empty when it is.
    const std::string &failure() const { return problem; }

private:
    std::unique_ptr<ChildProcess> windowManager;
    std::unique_ptr<ChildProcess> panel;
    std::string problem;
};
