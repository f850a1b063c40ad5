#pragma once

#include "startupmessages.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

struct DBusConnection;

// Asks, before Qt can, whether the buses that Qt's accessibility bridge
// connects to answer: the session bus, the owner of org.a11y.Bus on it
// (the accessibility bus's launcher) and the accessibility bus itself, or
// the bus AT_SPI_BUS_ADDRESS names. Qt asks them on the GUI thread with
// calls that block for 25 seconds each, or for good where a bus's daemon is
// stopped, before the window is ever shown.
//
// The questions go out from a process of its own, forked before the program
// makes any thread: the program changes its environment for Qt while a
// question may still be inside libdbus, which reads it, and a process keeps
// its own copy. It asks without a time limit and tells what it learns on a
// pipe, so that a bus that answers late is still joined; it ends with the
// program.
class AccessibilityBusCheck
{
public:
    // What the asking process tells once the accessibility bus answers.
    struct Answer
    {
        std::string address;
        // As the launcher tells it (IsEnabled or ScreenReaderEnabled); a bus
        // that AT_SPI_BUS_ADDRESS names is wanted, as Qt takes it.
        bool wanted = false;
    };

    // Starts asking at once.
    AccessibilityBusCheck(const StartupMessages::EnvironmentLookup &environment,
                          std::chrono::steady_clock::time_point deadline);
    ~AccessibilityBusCheck();
    AccessibilityBusCheck(const AccessibilityBusCheck &) = delete;
    AccessibilityBusCheck &operator=(const AccessibilityBusCheck &) = delete;

    // Before the application object: waits for the answers no longer than
    // the deadline. Where a bus has not answered, keeps Qt off the buses, so
    // that its bridge starts unconnected and nothing waits, and says so in
    // one line. Where no bus is named, waits for nothing and keeps libdbus
    // from starting one through dbus-launch, which would outlive the
    // program; the asking process looks for the session bus that the
    // X server knows (dbus-launch --autolaunch), as libdbus would, and the
    // program joins it late.
    void settle(StartupMessages::Language language);

    // After settle(): whether the program is to join the buses once the
    // asking process tells they answer.
    bool joinsLate() const { return late; }
    // Whether settle() said a bus was silent, so that joining is news.
    bool saidSomethingSilent() const { return saidSilent; }
    // Once the session bus the X server knows has answered the asking
    // process, puts the program on it, as a bare Qt program is, by its
    // address (the environment is not to change now); kept for the run.
    void joinSessionBusOnDisplay();
    // The pipe that answer comes on, to watch; -1 where none is awaited.
    int answers() const { return late ? channel : -1; }
    // Reads what came on the pipe: the answer once it is whole; nothing
    // while it is not, or where the asking process ended without one.
    std::optional<Answer> takeAnswer();

private:
    void readAvailable();
    bool waitForLine(std::chrono::steady_clock::time_point deadline);
    void endAsking();

    pid_t asker = -1;
    int channel = -1;
    std::string received;
    std::chrono::steady_clock::time_point until;
    bool sessionBusNamed = false;
    bool accessibilityBusNamed = false;
    bool sessionAnswered = false;
    bool finished = false;
    std::optional<std::string> foundOnDisplay;
    std::optional<Answer> answer;
    bool late = false;
    bool saidSilent = false;
    DBusConnection *onDisplay = nullptr;
};
