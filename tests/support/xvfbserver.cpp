/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * waits for that number, so display() is ready to use, or empty, as soon as the object exists. The
 * process id is kept apart from the name: a server that started but reported nothing is still
 * ended by the destructor.
 */
#include "xvfbserver.h"

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

XvfbServer::XvfbServer(int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    // Xvfb picks a free display itself and writes its number to the pipe.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                  "-nolisten", "tcp", "-noreset"};
    // These pointers lead into the strings of args, which must not change until the spawn is done.
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the write end open, read() would never see the end of the pipe if Xvfb
    // exited early.
    close(fds[1]);
    if (spawned != 0) {
        pid = -1;
        close(fds[0]);
        return;
    }

    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    // The ten seconds apply to each byte, not to the whole number. Reading "23" and a newline
    // gives ":23".
    while (poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!number.empty())
        name = ":" + number;
}

XvfbServer::~XvfbServer()
{
    // A pid of -1 must not reach kill(), which would signal every process it may.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    // Collects the exit status, so that no zombie is left and the server is gone when the
    // destructor returns.
    waitpid(pid, &status, 0);
}
