#pragma once

#include "childprocess.h"
#include "x11session.h"

#include <filesystem>
#include <memory>
#include <string>

// A Wayland compositor of our own for one test: Debian's weston on its
// headless backend with its desktop shell (the shell's panel along the top),
// in a runtime folder of its own, optionally with XWayland for a mixed
// session. It draws its output, which a test can photograph. Ended when the
// object goes.
class WestonServer
{
public:
    enum class XWayland { Off, On };

    // The output's size in logical pixels, at a scale of device pixels to
    // a logical pixel.
    WestonServer(int width, int height, XWayland xwayland, int scale = 1);
    ~WestonServer();
    WestonServer(const WestonServer &) = delete;
    WestonServer &operator=(const WestonServer &) = delete;

    // Why the compositor cannot run here; empty when it runs.
    const std::string &failure() const { return problem; }

    // The values for a client's WAYLAND_DISPLAY, XDG_RUNTIME_DIR and, with
    // XWayland, DISPLAY.
    const std::string &waylandDisplay() const { return socket; }
    std::string runtimeDir() const { return folder.string(); }
    const std::string &x11Display() const { return x11; }

    // The whole output in device pixels as the compositor last drew it,
    // taken with weston's screenshooter; no pixels where it could not be.
    X11Session::Image screenshot() const;

private:
    std::unique_ptr<ChildProcess> process;
    std::filesystem::path folder;
    std::string socket = "wayland-tralmira";
    std::string x11;
    std::string problem;
};
