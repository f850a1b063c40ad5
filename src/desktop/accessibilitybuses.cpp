#include "accessibilitybuses.h"

#include "x11server.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace AccessibilityBuses {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char *launcherName = "org.a11y.Bus";
constexpr const char *launcherPath = "/org/a11y/bus";

using Reply = std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)>;

// A private connection whose every call waits no longer than the deadline.
class Bus
{
public:
    Bus(const std::string &address, Clock::time_point until) : deadline(until)
    {
        DBusError error;
        dbus_error_init(&error);
        connection = dbus_connection_open_private(address.c_str(), &error);
        dbus_error_free(&error);
        answered = connection
                   && call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello");
    }
    ~Bus()
    {
        if (!connection)
            return;
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
    Bus(const Bus &) = delete;
    Bus &operator=(const Bus &) = delete;

    // Where no bus is there at all, Qt finds none either, at once.
    bool unreachable() const { return !connection; }
    bool silent() const { return connection && !answered; }

    // The reply, or a null reply where the call answered with an error;
    // nothing where no answer came in time. libdbus's blocking calls wait
    // without end while a silent bus has not authenticated the program, so
    // the connection is driven here, each wait bounded.
    std::optional<Reply> call(const char *service, const char *path, const char *interface,
                              const char *method, std::vector<const char *> arguments = {})
    {
        DBusMessage *message = dbus_message_new_method_call(service, path, interface, method);
        for (const char *&argument : arguments)
            dbus_message_append_args(message, DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID);
        DBusPendingCall *pending = nullptr;
        const bool sent = millisecondsLeft() > 0
                          && dbus_connection_send_with_reply(connection, message, &pending,
                                                             millisecondsLeft())
                          && pending;
        dbus_message_unref(message);
        if (!sent)
            return std::nullopt;
        while (!dbus_pending_call_get_completed(pending) && millisecondsLeft() > 0
               && dbus_connection_read_write_dispatch(connection, millisecondsLeft())) {
        }
        const bool completed = dbus_pending_call_get_completed(pending);
        Reply reply(completed ? dbus_pending_call_steal_reply(pending) : nullptr,
                    &dbus_message_unref);
        dbus_pending_call_cancel(pending);
        dbus_pending_call_unref(pending);
        // libdbus answers for the bus where the time it was given ran out.
        if (!reply || dbus_message_is_error(reply.get(), DBUS_ERROR_NO_REPLY))
            return std::nullopt;
        if (dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_ERROR)
            reply.reset();
        return reply;
    }

private:
    int millisecondsLeft() const
    {
        return static_cast<int>(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                   .count()));
    }

    Clock::time_point deadline;
    DBusConnection *connection = nullptr;
    bool answered = false;
};

// A reply's first value, in a variant too, as the launcher's properties
// come; nothing where it is not of the type.
template<typename Value>
std::optional<Value> firstValue(const Reply &reply, int type)
{
    DBusMessageIter iter;
    DBusMessageIter inner;
    if (!reply || !dbus_message_iter_init(reply.get(), &iter))
        return std::nullopt;
    if (dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&iter, &inner);
        iter = inner;
    }
    if (dbus_message_iter_get_arg_type(&iter) != type)
        return std::nullopt;
    Value value{};
    dbus_message_iter_get_basic(&iter, &value);
    return value;
}

std::string variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// The session bus as libdbus finds it before it would start one: the
// variable, the user's bus in the runtime folder, or the one the X server
// knows.
std::string sessionAddress(bool &named)
{
    const std::string address = variable("DBUS_SESSION_BUS_ADDRESS");
    named = !address.empty();
    if (named)
        return address;
    const std::string socket = variable("XDG_RUNTIME_DIR") + "/bus";
    struct stat status{};
    named = socket.size() > 4 && stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)
            && status.st_uid == getuid();
    if (named)
        return "unix:path=" + socket;
    const std::string display = variable("DISPLAY");
    return display.empty() ? std::string() : X11Server::sessionBusAddress(display);
}

enum class Silence { None, SessionBus, AccessibilityBus };

// Qt's bridge's questions, in its order. Where AT_SPI_BUS_ADDRESS names the
// accessibility bus, Qt goes there alone. On the session bus, it asks the
// launcher whether a screen reader wants the accessibility bus, unless the
// user says always, and only then for its address.
Silence ask(const std::string &session, Clock::time_point deadline)
{
    const std::string named = variable("AT_SPI_BUS_ADDRESS");
    if (!named.empty())
        return Bus(named, deadline).silent() ? Silence::AccessibilityBus : Silence::None;
    Bus bus(session, deadline);
    if (bus.unreachable())
        return Silence::None;
    const auto owned = bus.silent() ? std::nullopt
                                    : bus.call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                               DBUS_INTERFACE_DBUS, "NameHasOwner", {launcherName});
    if (!owned)
        return Silence::SessionBus;
    if (!firstValue<dbus_bool_t>(*owned, DBUS_TYPE_BOOLEAN).value_or(FALSE))
        return Silence::None;
    bool wanted = std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != nullptr;
    for (const char *property : {"ScreenReaderEnabled", "IsEnabled"}) {
        if (wanted)
            break;
        const auto status = bus.call(launcherName, launcherPath, DBUS_INTERFACE_PROPERTIES, "Get",
                                     {"org.a11y.Status", property});
        if (!status)
            return Silence::AccessibilityBus;
        wanted = firstValue<dbus_bool_t>(*status, DBUS_TYPE_BOOLEAN).value_or(FALSE);
    }
    if (!wanted)
        return Silence::None;
    const auto address = bus.call(launcherName, launcherPath, launcherName, "GetAddress");
    if (!address)
        return Silence::AccessibilityBus;
    const char *accessibility = firstValue<const char *>(*address, DBUS_TYPE_STRING).value_or("");
    if (!*accessibility)
        return Silence::None;
    return Bus(accessibility, deadline).silent() ? Silence::AccessibilityBus : Silence::None;
}

// A bus address of no transport at all: libdbus fails on it at once and
// starts nothing.
constexpr const char *noBus = "disabled:";

} // namespace

void settle(StartupMessages::Language language, std::chrono::milliseconds budget)
{
    // GTK's own bridge, which Qt's GTK platform theme loads with GTK, would
    // list the program a second time, as an empty application.
    setenv("NO_AT_BRIDGE", "1", 1);
    bool named = false;
    const std::string session = sessionAddress(named);
    if (session.empty() && variable("AT_SPI_BUS_ADDRESS").empty()) {
        setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
        return;
    }
    const Silence silence = ask(session, Clock::now() + budget);
    if (silence == Silence::None) {
        if (!named)
            setenv("DBUS_SESSION_BUS_ADDRESS", session.empty() ? noBus : session.c_str(), 1);
        return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    // A session bus the program found on its own is no news to the user.
    if (named || silence == Silence::AccessibilityBus)
        StartupMessages::say(silence == Silence::SessionBus
                                 ? StartupMessages::silentSessionBus(language)
                                 : StartupMessages::silentAccessibilityBus(language));
}

} // namespace AccessibilityBuses
