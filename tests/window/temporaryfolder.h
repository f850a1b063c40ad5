#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A new folder of a test's own, /tmp/tralmira-<what>-XXXXXX, for its owner to
// remove; empty where none could be made.
inline std::filesystem::path newTemporaryFolder(const std::string &what)
{
    std::string name = "/tmp/tralmira-" + what + "-XXXXXX";
    if (!mkdtemp(name.data()))
        return {};
    return name;
}
