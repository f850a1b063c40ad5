#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started as a process of its own, with extra environment
// variables; killed when the object goes if it is still running.
class ChildProcess
{
public:
    // What the process's environment starts from, before the given variables:
    // the test's own, or nothing but the sanitizers' options (ASAN_OPTIONS
    // and the like), which a sanitizer build of the program needs as much
    // as the test does.
    enum class Environment { Inherited, Empty };

    // command: the program's path, then its arguments. The standard error
    // goes to errorFile, the standard output to outputFile if one is given.
    ChildProcess(const std::vector<std::string> &command,
                 const std::vector<std::string> &environment, const std::string &errorFile,
                 Environment base = Environment::Inherited, const std::string &outputFile = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return pid > 0; }
    pid_t id() const { return pid; }

    // Asks the process to end, as a session does at logout.
    void terminate();

    // False once the process has ended, however it ended.
    bool running();

    // The exit status once the process has ended by itself within the time;
    // nothing when it is still running or ended by a signal.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);

    // How it ended, for a test's message: "is still running", "exited with
    // status 1", or the signal that ended it, as a sanitizer's abort does.
    std::string ending();

private:
    pid_t pid = -1;
    bool reaped = false;
    std::optional<int> exitStatus;
    int endingSignal = 0;
};
