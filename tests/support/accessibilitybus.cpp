/*
 * Starts a private session bus, joins this process to it through libatspi, and reads the
 * accessible objects of other programs. Events reach the listener while the default main context
 * is iterated, which listenFor does; application and takeEvents both go through it. The free
 * functions walk the object tree and hand back references that release themselves.
 */
#include "accessibilitybus.h"

#include "runningprogram.h"
#include "temporaryfolder.h"

#include <cstdlib>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace {

// A string libatspi hands over, freed once copied.
std::string taken(gchar *text)
{
    // A null string is read as an empty one, and g_free accepts null.
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

} // namespace

AccessibilityBus &AccessibilityBus::instance()
{
    static AccessibilityBus bus;
    return bus;
}

AccessibilityBus::AccessibilityBus()
{
    // A step that fails leaves its reason in problem and ends the set-up, so the members after it
    // keep their empty values, which the destructor allows for.
    folder = newTemporaryFolder("bus");
    if (folder.empty()) {
        problem = "no temporary folder";
        return;
    }
    daemon = std::make_unique<SessionBusDaemon>(folder);
    if (!daemon->failure().empty()) {
        problem = daemon->failure();
        return;
    }
    address = daemon->address();

    // libatspi finds the bus where every program does.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // An inherited address would lead libatspi past the new session bus to another accessibility
    // bus. Both variables have to be settled before atspi_init.
    unsetenv("AT_SPI_BUS_ADDRESS");
    // 0 means started and 1 means it was already initialised; higher values are errors.
    if (atspi_init() > 1) {
        problem = "libatspi did not start";
        return;
    }
    // What a screen reader speaks unasked: an object that is shown.
    listener = atspi_event_listener_new(&AccessibilityBus::heard, this, nullptr);
    GError *error = nullptr;
    if (!atspi_event_listener_register(listener, "object:state-changed:showing", &error)) {
        problem = std::string("no events from the accessibility bus: ")
                  + (error ? error->message : "");
        g_clear_error(&error);
    }
}

AccessibilityBus::~AccessibilityBus()
{
    // The listener goes while libatspi is still connected, and the folder given to the daemon is
    // removed last, after the daemon.
    if (listener) {
        atspi_event_listener_deregister(listener, "object:state-changed:showing", nullptr);
        g_object_unref(listener);
    }
    atspi_exit();
    // With its bus gone, the launcher ends and takes the accessibility bus
    // and its registry with it.
    daemon.reset();
    if (!folder.empty())
        removeFolder(folder);
}

void AccessibilityBus::heard(AtspiEvent *event, void *self)
{
    Event heard;
    heard.detail = event->detail1;
    // The object is asked for its role and name now, as it may be gone by the time a test looks at
    // the event. Without a source the role stays invalid and the name empty.
    if (event->source) {
        heard.role = roleOf(event->source);
        heard.name = nameOf(event->source);
    }
    static_cast<AccessibilityBus *>(self)->events.push_back(heard);
    // The callback owns the event it is given, so it frees it here.
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

Accessible AccessibilityBus::application(pid_t pid, std::chrono::milliseconds timeout)
{
    Accessible found;
    waitUntil(
        [&] {
            // An application that is listed but has no children yet is passed over. Between tries
            // the wait listens instead of just sleeping, so that libatspi can take in what
            // arrives. On a timeout the result is null.
            for (Accessible &candidate : applications(pid)) {
                if (atspi_accessible_get_child_count(candidate.get(), nullptr) > 0) {
                    found = std::move(candidate);
                    return true;
                }
            }
            listenFor(50ms);
            return false;
        },
        timeout);
    return found;
}

std::vector<Accessible> AccessibilityBus::applications(pid_t pid)
{
    std::vector<Accessible> listed;
    Accessible desktop(atspi_get_desktop(0));
    for (Accessible &candidate : childrenOf(desktop.get()))
        if (atspi_accessible_get_process_id(candidate.get(), nullptr) == static_cast<guint>(pid))
            listed.push_back(std::move(candidate));
    return listed;
}

void AccessibilityBus::listenFor(std::chrono::milliseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    // The body runs at least once, so a time of 0 ms still handles what is already pending.
    do {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < until);
}

std::vector<AccessibilityBus::Event> AccessibilityBus::takeEvents()
{
    listenFor(0ms);
    return std::exchange(events, {});
}

std::string nameOf(AtspiAccessible *accessible)
{
    return taken(atspi_accessible_get_name(accessible, nullptr));
}

std::string textOf(AtspiAccessible *accessible)
{
    // Null for an object without text; otherwise a reference that has to be released below.
    AtspiText *text = atspi_accessible_get_text_iface(accessible);
    if (!text)
        return {};
    // An end of -1 reads up to the end of the text.
    std::string all = taken(atspi_text_get_text(text, 0, -1, nullptr));
    g_object_unref(text);
    return all;
}

AtspiRole roleOf(AtspiAccessible *accessible)
{
    return atspi_accessible_get_role(accessible, nullptr);
}

std::vector<Accessible> childrenOf(AtspiAccessible *accessible)
{
    std::vector<Accessible> children;
    const gint count = atspi_accessible_get_child_count(accessible, nullptr);
    // The tree can change after the count was taken, so a child that comes back null is skipped. A
    // negative count gives an empty list.
    for (gint i = 0; i < count; ++i)
        if (AtspiAccessible *child = atspi_accessible_get_child_at_index(accessible, i, nullptr))
            children.emplace_back(child);
    return children;
}

Accessible findIn(AtspiAccessible *top, AtspiRole role, const std::string &name)
{
    // The caller keeps its own reference to top, so the returned owner needs one more to release.
    // An empty name matches any object of the role.
    if (roleOf(top) == role && (name.empty() || nameOf(top) == name))
        return Accessible(static_cast<AtspiAccessible *>(g_object_ref(top)));
    // Depth first: a match deep under the first child comes before the second child itself.
    for (Accessible &child : childrenOf(top))
        if (Accessible found = findIn(child.get(), role, name))
            return found;
    return {};
}
