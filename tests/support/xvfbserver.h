#pragma once

#include <string>
#include <sys/types.h>

// An X server of our own for one test: Xvfb on a free display number, ended
// when the object goes.
class XvfbServer
{
public:
    XvfbServer(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // ":N", or empty when the server did not start.
    const std::string &display() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
};
