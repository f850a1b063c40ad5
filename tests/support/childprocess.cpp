/*
 * Starts a program with posix_spawn, with its environment and output files set up, and follows it
 * until it ends. The system gives out an ended child's status once, so running() collects it and
 * stores it; terminate, ending and waitForExit all go through running() first.
 */
#include "childprocess.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

ChildProcess::ChildProcess(const std::vector<std::string> &command,
                           const std::vector<std::string> &environment, const std::string &errorFile,
                           Environment base, const std::string &outputFile)
{
    // The test's own environment, with the given variables in place of any
    // of the same name.
    std::vector<std::string> variables(environment);
    for (char **entry = environ; *entry; ++entry) {
        const std::string line(*entry);
        // The "=" stays in the name, so that PATH= does not match a variable such as PATH_EXTRA=.
        const std::string name = line.substr(0, line.find('=') + 1);
        if (base == Environment::Empty && !name.ends_with("SAN_OPTIONS="))
            continue;
        bool replaced = false;
        for (const std::string &own : environment)
            replaced = replaced || own.rfind(name, 0) == 0;
        if (!replaced)
            variables.push_back(line);
    }
    // These pointers lead into the strings of variables, which must not change or grow until the
    // spawn is done.
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    std::vector<std::string> words(command);
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child that reads its standard input meets the end of file at once.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawn does not search PATH, so the first word has to be a path. It returns an error
    // number on failure, and pid is then set back to -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    // Once reaped, the number may belong to another process, so it must not be signalled.
    if (pid <= 0 || reaped)
        return;
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting after the kill keeps the child from staying behind as a zombie.
    waitpid(pid, &status, 0);
}

void ChildProcess::terminate()
{
    if (running())
        kill(pid, SIGTERM);
}

bool ChildProcess::running()
{
    if (pid <= 0 || reaped)
        return false;
    int status = 0;
    // WNOHANG returns 0 at once while the child still runs.
    if (waitpid(pid, &status, WNOHANG) != pid)
        return true;
    reaped = true;
    if (WIFEXITED(status))
        exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        endingSignal = WTERMSIG(status);
    return false;
}

std::string ChildProcess::ending()
{
    // This call also fills in the two fields read below.
    if (running())
        return "is still running";
    if (exitStatus)
        return "exited with status " + std::to_string(*exitStatus);
    if (endingSignal == SIGABRT)
        return "was aborted (SIGABRT), as a sanitizer ends a program that it found at fault";
    if (endingSignal != 0)
        return "was ended by signal " + std::to_string(endingSignal) + " ("
               + strsignal(endingSignal) + ")";
    return "did not start";
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The state is checked before the clock, so even a zero timeout notices a process that has
    // already ended.
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return exitStatus;
}
