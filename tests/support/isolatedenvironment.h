#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The environment a program under test starts from instead of the test's
// own, which on a contributor's machine is a desktop session's: its session
// bus (where the program would join the desktop's screen reader), its Qt,
// theme and font settings, its locale. home: an empty folder of the test's.
inline std::vector<std::string> isolatedEnvironment(const std::filesystem::path &home)
{
    return {"PATH=/usr/bin:/bin", "HOME=" + home.string(), "LANG=C.UTF-8",
            // No session bus at all: libdbus would otherwise start one of
            // its own through dbus-launch, where that is installed.
            "DBUS_SESSION_BUS_ADDRESS=disabled:"};
}
