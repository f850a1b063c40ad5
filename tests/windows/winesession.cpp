#include "winesession.h"

#include "filecontents.h"
#include "temporaryfolder.h"

using namespace std::chrono_literals;

WineSession::WineSession(const std::string &zip)
{
    folder = newTemporaryFolder("wine");
    if (folder.empty()) {
        problem = "no temporary folder";
        return;
    }
    for (const char *inside : {"home", "tmp", "runtime"})
        std::filesystem::create_directories(folder / inside);
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);

    server = std::make_unique<XvfbServer>(1024, 768);
    if (server->display().empty()) {
        problem = "Xvfb did not start";
        return;
    }
    // The zip holds one folder, named after the version; it is unpacked as
    // "program" whatever its name.
    if (!runToEnd({"/usr/bin/unzip", "-q", zip, "-d", (folder / "unpacked").string()}, "unzip"))
        return;
    for (const auto &entry : std::filesystem::directory_iterator(folder / "unpacked"))
        std::filesystem::rename(entry.path(), folder / "program");

    // A new prefix, with Wine's own fonts where Windows keeps its fonts.
    if (!runToEnd({TRALMIRA_WINE, "wineboot", "--init"}, "wineboot"))
        return;
    const std::filesystem::path fonts = folder / "prefix" / "drive_c" / "windows" / "Fonts";
    std::filesystem::create_directories(fonts);
    for (const auto &font : std::filesystem::directory_iterator("/usr/share/wine/fonts"))
        std::filesystem::copy_file(font.path(), fonts / font.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

WineSession::~WineSession()
{
    if (folder.empty())
        return;
    if (problem.empty() || std::filesystem::exists(folder / "prefix")) {
        // Ends the Wine server of this prefix and every program in it.
        spawn({TRALMIRA_WINESERVER, "--kill"}, (folder / "wineserver-errors").string())
            ->waitForExit(20s);
    }
    server.reset();
    std::filesystem::remove_all(folder);
}

std::vector<std::string> WineSession::environment() const
{
    return {"PATH=/usr/bin:/bin",
            "HOME=" + (folder / "home").string(),
            "TMPDIR=" + (folder / "tmp").string(),
            "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
            "WINEPREFIX=" + (folder / "prefix").string(),
            "WINEDEBUG=-all",
            // Files of the prefix named in UTF-8, as the Start menu's
            // "Тралмира" needs: the C locale has no Cyrillic.
            "LANG=C.UTF-8",
            // No downloads of Mono or Gecko for a prefix that needs neither.
            "WINEDLLOVERRIDES=" + dllOverrides,
            // No session bus of the user's, nor one started in the home folder.
            "DBUS_SESSION_BUS_ADDRESS=disabled:",
            "FONTCONFIG_FILE=" + fonts.configFile().string(),
            "DISPLAY=" + (server ? server->display() : std::string())};
}

std::unique_ptr<ChildProcess> WineSession::start(const std::vector<std::string> &command,
                                                 const std::string &errorFile) const
{
    std::vector<std::string> words{TRALMIRA_WINE};
    words.insert(words.end(), command.begin(), command.end());
    return spawn(words, errorFile);
}

std::unique_ptr<ChildProcess> WineSession::spawn(const std::vector<std::string> &command,
                                                 const std::string &errorFile) const
{
    // Not the test's own output: the Wine server that the first program
    // starts outlives it, and would keep CTest waiting on that output.
    return std::make_unique<ChildProcess>(command, environment(), errorFile,
                                          ChildProcess::Environment::Empty, "/dev/null");
}

std::optional<int> WineSession::run(const std::vector<std::string> &command) const
{
    return start(command, (folder / "run-errors").string())->waitForExit(180s);
}

bool WineSession::recordUiAutomation(const std::string &recorder)
{
    // Wine's own library, under another name, for the recorder to forward
    // to; the prefix's copy of it is Wine's builtin, which it would load
    // instead of the recorder unless told to prefer the native one.
    const std::filesystem::path system32 = driveC() / "windows" / "system32";
    std::error_code failed;
    std::filesystem::copy_file(system32 / "uiautomationcore.dll", system32 / "wineuiacore.dll",
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (!failed)
        std::filesystem::copy_file(recorder, system32 / "uiautomationcore.dll",
                                   std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) {
        problem = "the UI Automation recorder was not installed: " + failed.message();
        return false;
    }
    dllOverrides += ";uiautomationcore=n";
    return true;
}

std::string WineSession::machineRegistry() const
{
    // The Wine server writes the registry when it ends, a few seconds after
    // its last program.
    spawn({TRALMIRA_WINESERVER, "--wait"}, (folder / "wineserver-errors").string())
        ->waitForExit(60s);
    return fileContents(folder / "prefix" / "system.reg");
}

bool WineSession::runToEnd(const std::vector<std::string> &command, const std::string &what)
{
    const auto status = spawn(command, (folder / (what + "-errors")).string())->waitForExit(180s);
    if (!status || *status != 0)
        problem = what + " failed";
    return problem.empty();
}
