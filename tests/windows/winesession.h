#pragma once

#include "childprocess.h"
#include "fontconfiguration.h"
#include "xvfbserver.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The Windows build unpacked and run as a teacher would, under Debian's Wine
// on an X server of its own. Everything Wine makes (its prefix, its
// temporary files, its home) stays in one temporary folder, removed when the
// object goes. The prefix sees no fonts of the machine but DejaVu, so the
// window has only the serif that comes in the zip.
class WineSession
{
public:
    explicit WineSession(const std::string &zip);
    ~WineSession();
    WineSession(const WineSession &) = delete;
    WineSession &operator=(const WineSession &) = delete;

    // Why Wine cannot run the zip here; empty when it can.
    const std::string &failure() const { return problem; }
    const std::string &display() const { return server->display(); }
    // The unpacked program, in Wine's terms and in ours.
    std::string programPath() const { return (folder / "program" / "tralmira.exe").string(); }
    std::filesystem::path file(const std::string &name) const { return folder / name; }
    // The prefix's C: drive.
    std::filesystem::path driveC() const { return folder / "prefix" / "drive_c"; }

    // command: a Windows program and its arguments, as paths of this machine.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string> &command,
                                        const std::string &errorFile) const;
    // Runs a Windows program to its end: its exit status, or nothing when it
    // did not end in time.
    std::optional<int> run(const std::vector<std::string> &command) const;
    // From now on, the programs of the prefix load the given stand-in for
    // UIAutomationCore.dll, which records what they raise to UI Automation
    // (uiarecorder.c) and forwards the rest to Wine's own library.
    bool recordUiAutomation(const std::string &recorder);
    std::filesystem::path uiAutomationRecord() const { return driveC() / "uia-record.txt"; }

    // The machine's part of the registry (HKEY_LOCAL_MACHINE) as Wine keeps
    // it on disk, written once every Wine program of the prefix has ended.
    std::string machineRegistry() const;

private:
    std::vector<std::string> environment() const;
    std::unique_ptr<ChildProcess> spawn(const std::vector<std::string> &command,
                                        const std::string &errorFile) const;
    bool runToEnd(const std::vector<std::string> &command, const std::string &what);

    std::filesystem::path folder;
    FontConfiguration fonts{FontConfiguration::dejaVuOnly()};
    std::unique_ptr<XvfbServer> server;
    std::string dllOverrides = "mscoree,mshtml=";
    std::string problem;
};
