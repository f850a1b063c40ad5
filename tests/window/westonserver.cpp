#include "westonserver.h"

#include "filecontents.h"
#include "runningprogram.h"

#include <regex>
#include <sys/stat.h>
#include <vector>

using namespace std::chrono_literals;

WestonServer::WestonServer(int width, int height, XWayland xwayland)
{
    char name[] = "/tmp/tralmira-weston-XXXXXX";
    if (!mkdtemp(name)) {
        problem = "no temporary folder";
        return;
    }
    folder = name;
    // XWayland puts its socket where every X client looks for it; the folder
    // is missing on a machine that never ran an X server.
    if (xwayland == XWayland::On)
        mkdir("/tmp/.X11-unix", 01777);

    const std::filesystem::path log = folder / "weston.log";
    std::vector<std::string> command{"/usr/bin/weston", "--backend=headless-backend.so",
                                     "--socket=" + socket, "--width=" + std::to_string(width),
                                     "--height=" + std::to_string(height), "--idle-time=0",
                                     "--log=" + log.string()};
    if (xwayland == XWayland::On)
        command.push_back("--xwayland");
    // The compositor's own environment: no display of the test's to fall
    // back to, and this folder as its runtime folder.
    process = std::make_unique<ChildProcess>(
        command, std::vector<std::string>{"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + folder.string()},
        "/dev/null", ChildProcess::Environment::Empty, "/dev/null");
    if (!process->started()) {
        problem = "weston is not installed";
        return;
    }

    const std::regex listening("xserver listening on display (:[0-9]+)");
    const bool ready = waitUntil(
        [&] {
            if (!std::filesystem::exists(folder / socket))
                return false;
            if (xwayland == XWayland::Off)
                return true;
            std::smatch found;
            const std::string text = fileContents(log);
            if (std::regex_search(text, found, listening))
                x11 = found[1];
            return !x11.empty();
        },
        10s);
    if (!ready) {
        problem = "weston did not start: " + fileContents(log);
        process.reset();
    }
}

WestonServer::~WestonServer()
{
    if (process) {
        // Asked, not killed, so that it ends its XWayland server too.
        process->terminate();
        process->waitForExit(10s);
    }
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}
