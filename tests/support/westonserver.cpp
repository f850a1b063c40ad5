#include "westonserver.h"

#include "filecontents.h"
#include "runningprogram.h"
#include "temporaryfolder.h"

#include <QImage>
#include <QString>

#include <sys/stat.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The display weston's XWayland serves, as its log names it ("xserver
// listening on display :1"), or nothing before it does.
std::string xwaylandDisplay(const std::string &log)
{
    const std::string said = "xserver listening on display :";
    const std::size_t at = log.find(said);
    if (at == std::string::npos)
        return {};
    const std::size_t number = at + said.size();
    const std::size_t end = log.find_first_not_of("0123456789", number);
    if (end == number || end == std::string::npos)
        return {};
    return log.substr(number - 1, end - number + 1); // with its colon
}

} // namespace

WestonServer::WestonServer(int width, int height, XWayland xwayland, int scale)
{
    folder = newTemporaryFolder("weston");
    if (folder.empty()) {
        problem = "no temporary folder";
        return;
    }
    // XWayland puts its socket where every X client looks for it; the folder
    // is missing on a machine that never ran an X server.
    if (xwayland == XWayland::On)
        mkdir("/tmp/.X11-unix", 01777);

    const std::filesystem::path log = folder / "weston.log";
    // Drawn by the pixman renderer, which the headless backend leaves out
    // unasked; its debug protocol offers the screenshooter.
    std::vector<std::string> command{"/usr/bin/weston", "--backend=headless-backend.so",
                                     "--use-pixman", "--debug",
                                     "--shell=desktop-shell.so", "--socket=" + socket,
                                     "--width=" + std::to_string(width),
                                     "--height=" + std::to_string(height),
                                     "--scale=" + std::to_string(scale), "--idle-time=0",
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

    const bool ready = waitUntil(
        [&] {
            if (!std::filesystem::exists(folder / socket))
                return false;
            if (xwayland == XWayland::Off)
                return true;
            x11 = xwaylandDisplay(fileContents(log));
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

X11Session::Image WestonServer::screenshot() const
{
    X11Session::Image image;
    if (!process)
        return image;
    // The screenshooter writes its picture, named for the time, into the
    // folder it runs in: one of its own, emptied before each.
    const std::filesystem::path shots = folder / "screenshots";
    std::filesystem::remove_all(shots);
    std::filesystem::create_directory(shots);
    ChildProcess shooter({"/bin/sh", "-c", "cd \"$0\" && exec /usr/bin/weston-screenshooter",
                          shots.string()},
                         {"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + folder.string(),
                          "WAYLAND_DISPLAY=" + socket},
                         "/dev/null", ChildProcess::Environment::Empty);
    if (!shooter.started() || shooter.waitForExit(10s) != 0)
        return image;
    for (const auto &picture : std::filesystem::directory_iterator(shots)) {
        const QImage shot = QImage(QString::fromStdString(picture.path().string()))
                                .convertToFormat(QImage::Format_RGB32);
        image.width = shot.width();
        image.height = shot.height();
        image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                image.pixels.push_back(shot.pixel(x, y) & 0xFFFFFF);
    }
    return image;
}
