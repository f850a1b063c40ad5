#pragma once

#include "startupmessages.h"

#include <chrono>
#include <memory>
#include <string>

// Asks, before Qt can, whether the buses that Qt's accessibility bridge
// connects to answer: the session bus, the owner of org.a11y.Bus on it
// (the accessibility bus's launcher) and the accessibility bus itself, or
// the bus AT_SPI_BUS_ADDRESS names. Qt asks them on the GUI thread with
// calls that block for 25 seconds each, or for good where a bus's daemon is
// stopped, before the window is ever shown. The questions go out on a thread
// of their own, while the program starts, and the program waits for them
// no longer than until a deadline.
class AccessibilityBusCheck
{
public:
    // Starts asking at once.
    AccessibilityBusCheck(const StartupMessages::EnvironmentLookup &environment,
                          std::chrono::steady_clock::time_point deadline);
    ~AccessibilityBusCheck();
    AccessibilityBusCheck(const AccessibilityBusCheck &) = delete;
    AccessibilityBusCheck &operator=(const AccessibilityBusCheck &) = delete;

    // Before the application object, whose platform theme may join the
    // session bus: where the session bus has not answered by the deadline,
    // keeps Qt off it and says so in one line; where none is named, keeps
    // libdbus from starting one of its own through dbus-launch, which would
    // outlive the program.
    void settleSessionBus(StartupMessages::Language language);

    // Before the first widget, which makes Qt's accessibility bridge: where
    // the launcher or the accessibility bus has not answered by the deadline,
    // names the bridge a bus that fails at once, so that it never waits, and
    // says so in one line.
    void settleAccessibilityBus(StartupMessages::Language language);

private:
    struct Asking;
    static void ask(Asking &asking, const std::string &session, const std::string &accessibility);

    std::shared_ptr<Asking> asking;
    std::chrono::steady_clock::time_point until;
    bool sessionBusNamed = false;
    bool settled = false;
};
