#pragma once

#include "childprocess.h"

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

// A session bus of a test's own, its daemon running in a folder the test
// owns (with a home folder beneath it). Like a desktop session's bus, it
// starts the accessibility bus's launcher when first asked for it; when the
// daemon ends, the launcher ends and takes the accessibility bus with it.
class SessionBusDaemon
{
public:
    explicit SessionBusDaemon(const std::filesystem::path &folder);
    ~SessionBusDaemon();
    SessionBusDaemon(const SessionBusDaemon &) = delete;
    SessionBusDaemon &operator=(const SessionBusDaemon &) = delete;

    // Why the bus is not there; empty when it is.
    const std::string &failure() const { return problem; }
    const std::string &address() const { return busAddress; }
    pid_t process() const { return daemon->id(); }

private:
    std::unique_ptr<ChildProcess> daemon;
    std::string busAddress;
    std::string problem;
};
