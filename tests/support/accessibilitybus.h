#pragma once

#include "sessionbusdaemon.h"

#include <atspi/atspi.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// An accessible object of another program, held while it is needed.
struct ReleaseObject
{
    void operator()(void *object) const { g_object_unref(object); }
};
using Accessible = std::unique_ptr<AtspiAccessible, ReleaseObject>;

// A session bus of the test's own, with the accessibility bus behind it as
// a desktop session has them for its screen reader, and this process on it
// through libatspi, the library Orca reads programs with. libatspi connects
// once a process, so there is one for the whole test program, made on first
// use. The programs under test join it through sessionAddress().
class AccessibilityBus
{
public:
    // An object shown (detail 1) or hidden (detail 0), as a screen reader
    // hears of it.
    struct Event
    {
        long detail = 0;
        AtspiRole role = ATSPI_ROLE_INVALID;
        std::string name;
    };

    static AccessibilityBus &instance();

    // Why the bus is not there; empty when it is.
    const std::string &failure() const { return problem; }
    const std::string &sessionAddress() const { return address; }
    // The session bus's daemon, for a test that stops it for a while.
    pid_t sessionDaemon() const { return daemon ? daemon->process() : -1; }

    // The accessible application of a process, once it has joined the bus.
    Accessible application(pid_t pid, std::chrono::milliseconds timeout);
    // Every application the registry lists for a process now, empty ones too.
    std::vector<Accessible> applications(pid_t pid);

    // Lets libatspi take what came in for a while, the events among it.
    void listenFor(std::chrono::milliseconds time);
    // Every event heard so far, oldest first, and forgets them.
    std::vector<Event> takeEvents();

    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

private:
    AccessibilityBus();
    static void heard(AtspiEvent *event, void *self);

    std::filesystem::path folder;
    std::unique_ptr<SessionBusDaemon> daemon;
    std::string address;
    std::string problem;
    AtspiEventListener *listener = nullptr;
    std::vector<Event> events;
};

// The name and role of an accessible object, and its children.
std::string nameOf(AtspiAccessible *accessible);
// All the text of an object that has text, such as the description box.
std::string textOf(AtspiAccessible *accessible);
AtspiRole roleOf(AtspiAccessible *accessible);
std::vector<Accessible> childrenOf(AtspiAccessible *accessible);
// The first object of the tree from top down, top included, that has the
// role and, when one is given, the name.
Accessible findIn(AtspiAccessible *top, AtspiRole role, const std::string &name = {});
