#include "furnisheddesktop.h"

#include "filecontents.h"
#include "runningprogram.h"
#include "x11session.h"

#include <algorithm>

namespace {

constexpr const char *openbox = "/usr/bin/openbox";

} // namespace

FurnishedDesktop::FurnishedDesktop(const std::string &display, const std::filesystem::path &home,
                                   const std::string &panelProgram, int panelHeight,
                                   std::chrono::milliseconds timeout)
{
    if (!std::filesystem::exists(openbox)) {
        problem = std::string(openbox) + " is not there: Debian's openbox package is needed";
        return;
    }
    const X11Session session(display);
    if (!session.connected()) {
        problem = "no connection to the X server " + display;
        return;
    }
    const std::vector<std::string> environment{"DISPLAY=" + display, "HOME=" + home.string()};
    windowManager = std::make_unique<ChildProcess>(
        std::vector<std::string>{openbox, "--sm-disable"}, environment,
        (home / "openbox-errors").string(), ChildProcess::Environment::Empty);
    const X11Session::Window root = session.root();
    if (!waitUntil([&] { return !session.cardinals(root, "_NET_SUPPORTING_WM_CHECK", "WINDOW").empty(); },
                   timeout)) {
        problem = "openbox did not start: " + fileContents(home / "openbox-errors");
        return;
    }
    if (panelHeight <= 0)
        return;
    panel = std::make_unique<ChildProcess>(
        std::vector<std::string>{panelProgram, std::to_string(panelHeight)}, environment,
        (home / "panel-errors").string(), ChildProcess::Environment::Empty);
    std::vector<long> area;
    if (!waitUntil(
            [&] {
                area = session.cardinals(root, "_NET_WORKAREA", "CARDINAL");
                return area.size() >= 4 && area[1] == panelHeight;
            },
            timeout))
        problem = "openbox's work area never left the panel out (it starts "
                  + (area.size() >= 2 ? std::to_string(area[1]) : std::string("nowhere"))
                  + " px down), the panel " + panel->ending() + ": "
                  + fileContents(home / "panel-errors");
}

FurnishedDesktop::~FurnishedDesktop()
{
    panel.reset();
    windowManager.reset();
}
