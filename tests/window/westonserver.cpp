#include "westonserver.h"

#include "filecontents.h"
#include "runningprogram.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

using namespace std::chrono_literals;

extern char **environ;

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
    std::vector<std::string> args{"weston", "--backend=headless-backend.so", "--socket=" + socket,
                                  "--width=" + std::to_string(width),
                                  "--height=" + std::to_string(height), "--idle-time=0",
                                  "--log=" + log.string()};
    if (xwayland == XWayland::On)
        args.push_back("--xwayland");
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The compositor's own environment: no display of the test's to fall
    // back to, and this folder as its runtime folder.
    std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + folder.string()};
    for (char **entry = environ; *entry; ++entry) {
        const std::string line(*entry);
        if (line.rfind("DISPLAY=", 0) != 0 && line.rfind("WAYLAND_DISPLAY=", 0) != 0
            && line.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            variables.push_back(line);
    }
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid, "weston", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid = -1;
        problem = "weston is not installed";
        return;
    }

    const auto exited = [this] {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) == pid;
    };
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
        if (!exited())
            kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

WestonServer::~WestonServer()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}
