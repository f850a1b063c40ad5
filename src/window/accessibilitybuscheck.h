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
// of their own, so that the program waits for them no longer than it allows.
class AccessibilityBusCheck
{
public:
    enum class Verdict {
        Answering,              // nothing the bridge would wait on is silent
        SilentSessionBus,
        SilentAccessibilityBus, // org.a11y.Bus's owner or the bus it names
    };

    // Starts asking at once.
    explicit AccessibilityBusCheck(const StartupMessages::EnvironmentLookup &environment);
    ~AccessibilityBusCheck();
    AccessibilityBusCheck(const AccessibilityBusCheck &) = delete;
    AccessibilityBusCheck &operator=(const AccessibilityBusCheck &) = delete;

    // The verdict once every answer is in, or once the time is up, when what
    // has not answered by then counts as silent.
    Verdict verdict(std::chrono::milliseconds patience);

    // Where a bus is silent, makes the bridge find no bus at all, so that it
    // never waits, and says so in one line. Where no session bus is named,
    // keeps libdbus from starting one of its own through dbus-launch, which
    // would outlive the program. Before the application object exists.
    void keepBridgeFromWaiting(Verdict verdict, StartupMessages::Language language) const;

private:
    struct Asking;
    static void ask(Asking &asking, const std::string &session, const std::string &accessibility);

    std::shared_ptr<Asking> asking;
    bool sessionBusNamed = false;
};
