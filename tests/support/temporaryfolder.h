#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

// A new folder of a test's own, /tmp/tralmira-<what>-XXXXXX, for its owner to
// remove; empty where none could be made.
inline std::filesystem::path newTemporaryFolder(const std::string &what)
{
    std::string name = "/tmp/tralmira-" + what + "-XXXXXX";
    if (!mkdtemp(name.data()))
        return {};
    return name;
}

// Removes such a folder with what is in it. A daemon that a test started may
// still be removing a file of its own there as it ends (the accessibility
// bus its socket), which leaves the first walk through the folder short of a
// file: it is walked again, a few times, rather than throwing.
inline void removeFolder(const std::filesystem::path &folder)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::error_code failed;
        std::filesystem::remove_all(folder, failed);
        if (!failed || !std::filesystem::exists(folder))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
