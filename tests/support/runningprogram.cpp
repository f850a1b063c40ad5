/*
 * Builds a private X server, folder and environment, runs one program in them and returns from the
 * constructor once its window is painted or a reason for failure is set. The later calls work on
 * that window: places come in logical pixels, are scaled to device pixels, and go to the X session
 * as clicks or comparisons of screenshots. A caller has to look at failure() first, because an
 * early return leaves the session or the child null, and x11() and process() dereference them.
 */
#include "runningprogram.h"

#include "filecontents.h"
#include "isolatedenvironment.h"
#include "temporaryfolder.h"
#include "windowplaces.h"

#include <algorithm>
#include <iterator>
#include <sstream>

RunningProgram::RunningProgram(const std::vector<std::string> &command, double scale,
                               std::chrono::milliseconds startTimeout,
                               const std::vector<std::string> &environment, ScreenSize screen,
                               const SessionSetup &setup)
    : factor(scale)
{
    // Without them the program would fall back to its own serif, and a test
    // that compares with it would compare it with itself.
    if (!fonts.available()) {
        problem = "the Debian package's fonts are not installed: " + fonts.missing();
        return;
    }
    // Width alone decides: where it is 0, a given height is ignored too. At a scale of 1.5 the
    // default becomes 1536 × 1152 device pixels.
    if (screen.width == 0)
        screen = {static_cast<int>(1024 * scale), static_cast<int>(768 * scale)};
    server = std::make_unique<XvfbServer>(screen.width, screen.height);
    if (server->display().empty()) {
        problem = "Xvfb did not start";
        return;
    }
    runtimeDir = newTemporaryFolder("test");
    if (runtimeDir.empty()) {
        problem = "no temporary folder";
        return;
    }
    std::filesystem::create_directory(runtimeDir / "home");
    // The server runs and the home exists by now, but the program has not started, so it finds
    // whatever the setup has put on the display.
    if (setup)
        setup(server->display());
    // The given variables first, as they win over the defaults after them.
    std::vector<std::string> variables;
    // Names without "=" are not passed on; they only serve to strike out a default in the loop
    // below.
    std::copy_if(environment.begin(), environment.end(), std::back_inserter(variables),
                 [](const std::string &given) { return given.find('=') != std::string::npos; });
    std::vector<std::string> defaults = isolatedEnvironment(runtimeDir / "home");
    std::ostringstream scaleFactor;
    scaleFactor << scale;
    defaults.insert(defaults.end(), {"DISPLAY=" + server->display(), "QT_QPA_PLATFORM=xcb",
                                     "QT_SCALE_FACTOR=" + scaleFactor.str(),
                                     "XDG_RUNTIME_DIR=" + runtimeDir.string(), fonts.environment()});
    for (const std::string &variable : defaults) {
        // The name keeps its "=" so that only the same variable matches: a given "LANGUAGE=bg"
        // does not displace the default "LANG=C.UTF-8", while "LANG=bg_BG.UTF-8" or a bare "LANG"
        // does.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        const std::string bareName = name.substr(0, name.size() - 1);
        if (std::none_of(environment.begin(), environment.end(), [&](const std::string &given) {
                return given.starts_with(name) || given == bareName;
            }))
            variables.push_back(variable);
    }
    child = std::make_unique<ChildProcess>(command, variables, (runtimeDir / "errors").string(),
                                           ChildProcess::Environment::Empty);
    if (!child->started()) {
        problem = "the program did not start";
        return;
    }
    session = std::make_unique<X11Session>(server->display());
    if (!session->connected()) {
        problem = "no connection to Xvfb";
        return;
    }
    std::optional<X11Session::Window> found;
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    // Waiting in slices of 200 ms lets the loop notice a program that has already ended instead of
    // sitting out the whole start timeout.
    while (!found && child->running() && std::chrono::steady_clock::now() < deadline)
        found = session->waitForWindow(child->id(), std::chrono::milliseconds(200));
    if (!found) {
        problem = "the program showed no window: " + errors();
        return;
    }
    shownWindow = *found;
    // The title label is the first thing the window paints in its colour.
    X11Session::Image shot;
    // Painting gets a start timeout of its own, after the one for the window. The last shot is
    // kept outside the condition so that the message can tell a failed photograph from a window in
    // the wrong colour.
    if (!waitUntil(
            [&] {
                shot = screenshot();
                return pixel(shot, 60, 10) == WindowPlaces::labelColour;
            },
            startTimeout))
        problem = shot.pixels.empty() ? "the window could not be photographed (is it on the screen?)"
                                      : "the window was never painted";
}

RunningProgram::~RunningProgram()
{
    // The program ends while its server is still there, and the session goes before the server,
    // since Xlib by default ends a process that uses a broken connection. The folder goes last, as
    // the program's home and error file lie in it.
    child.reset();
    session.reset();
    server.reset();
    if (!runtimeDir.empty())
        std::filesystem::remove_all(runtimeDir);
}

std::uint32_t RunningProgram::pixel(const X11Session::Image &image, int x, int y) const
{
    // Half the factor moves the point from the pixel's corner to its middle: logical x 60 gives
    // 121 at scale 2, and 90 at scale 1.5, where 90.75 is cut off.
    return image.at(static_cast<int>(x * factor + factor / 2),
                    static_cast<int>(y * factor + factor / 2));
}

X11Session::Rect RunningProgram::device(const X11Session::Rect &logical) const
{
    // Each length is cut off on its own, so a right edge can fall a device pixel short: at 1.5, x
    // 1 and width 1 end at 2, though logical 2 scales to 3.
    const auto scaled = [this](int length) { return static_cast<int>(length * factor); };
    return {scaled(logical.x), scaled(logical.y), scaled(logical.width), scaled(logical.height)};
}

void RunningProgram::clickAt(const X11Session::Rect &logical) const
{
    // The window's position is asked for at each click, so a window that has moved is still hit.
    // At 1.5 the area {24, 52, 73, 20} becomes {36, 78, 109, 30}, and the click lands at 90, 93
    // within the window.
    const X11Session::Rect onScreen = session->geometry(shownWindow);
    const X11Session::Rect area = device(logical);
    session->click(onScreen.x + area.x + area.width / 2, onScreen.y + area.y + area.height / 2);
}

bool RunningProgram::changes(const X11Session::Image &before, const X11Session::Rect &logical,
                             std::chrono::milliseconds timeout) const
{
    // A single differing pixel within the area is enough. The earlier image must be taken before
    // the action under test, or a quick change is already in it.
    return waitUntil([&] { return screenshot().differences(before, device(logical)) > 0; },
                     timeout);
}

std::string RunningProgram::errors() const
{
    return fileContents(runtimeDir / "errors");
}

std::string closedWithStatusZero(const X11Session &x11, X11Session::Window window,
                                 ChildProcess &program, std::chrono::milliseconds timeout)
{
    x11.requestClose(window);
    const std::optional<int> status = program.waitForExit(timeout);
    // An empty status never equals 0, so a program without an exit status is reported as well.
    return status == 0 ? std::string() : "the program " + program.ending();
}
