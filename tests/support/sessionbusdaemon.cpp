/*
 * Runs dbus-daemon as a child with its output sent to a file, and learns the bus address by
 * polling that file. The address is set only when the constructor gets to its end; otherwise
 * failure() tells why.
 */
#include "sessionbusdaemon.h"

#include "filecontents.h"
#include "isolatedenvironment.h"
#include "runningprogram.h"

#include <vector>

using namespace std::chrono_literals;

SessionBusDaemon::SessionBusDaemon(const std::filesystem::path &folder)
{
    // Only the last level is created, so the folder itself must already exist.
    std::filesystem::create_directory(folder / "home");
    const std::filesystem::path said = folder / "address";
    std::vector<std::string> environment = isolatedEnvironment(folder / "home");
    environment.push_back("XDG_RUNTIME_DIR=" + folder.string());
    // Without forking, the daemon stays the child itself, so process() and terminate() reach it
    // directly.
    daemon = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork",
                                 "--print-address", "--address=unix:dir=" + folder.string()},
        environment, (folder / "errors").string(), ChildProcess::Environment::Empty,
        said.string());
    if (!daemon->started()) {
        problem = "dbus-daemon is not installed";
        return;
    }
    // The line's end shows that the address is there in full, as the file may be read half
    // written.
    if (!waitUntil([&] { return fileContents(said).ends_with('\n'); }, 10s)) {
        problem = "dbus-daemon did not start: " + fileContents(folder / "errors");
        return;
    }
    busAddress = fileContents(said);
    busAddress.pop_back();
}

SessionBusDaemon::~SessionBusDaemon()
{
    daemon->terminate();
}
