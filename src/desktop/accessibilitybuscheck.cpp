#include "accessibilitybuscheck.h"

#include <dbus/dbus.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// What the asking thread and the program share; the thread keeps it alive
// where the program stops waiting for it.
struct AccessibilityBusCheck::Asking
{
    std::mutex mutex;
    std::condition_variable answered;
    bool sessionBusAnswered = false;
    bool done = false;

    void mark(bool Asking::*what)
    {
        const std::lock_guard lock(mutex);
        this->*what = true;
        answered.notify_all();
    }

    bool waitFor(bool Asking::*what, std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(mutex);
        return answered.wait_until(lock, deadline, [&] { return this->*what; });
    }
};

namespace {

constexpr const char *launcherName = "org.a11y.Bus";
constexpr const char *launcherPath = "/org/a11y/bus";

// A private connection, closed when done with: the program's own calls
// never share Qt's.
struct Connection
{
    DBusConnection *bus = nullptr;

    explicit Connection(const std::string &address)
    {
        DBusError error;
        dbus_error_init(&error);
        bus = dbus_connection_open_private(address.c_str(), &error);
        dbus_error_free(&error);
        if (bus && !hello())
            close();
    }
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The bus's Hello, asked by hand: dbus_bus_register() holds libdbus's
    // lock of every bus connection of the process until the bus answers,
    // and Qt, which registers its own session-bus connection meanwhile (Qt
    // 6.8 as the application is made), would wait as long, for good where
    // the bus's daemon is stopped.
    bool hello()
    {
        DBusMessage *reply = call(dbus_message_new_method_call(
            DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"));
        if (!reply)
            return false;
        dbus_message_unref(reply);
        return true;
    }

    void close()
    {
        if (!bus)
            return;
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        bus = nullptr;
    }

    // The reply to a call, an error reply too; nothing where there is none.
    DBusMessage *call(DBusMessage *message)
    {
        DBusError error;
        dbus_error_init(&error);
        DBusMessage *reply =
            dbus_connection_send_with_reply_and_block(bus, message, DBUS_TIMEOUT_USE_DEFAULT, &error);
        dbus_message_unref(message);
        dbus_error_free(&error);
        return reply;
    }
};

std::string variable(const StartupMessages::EnvironmentLookup &environment, const char *name)
{
    return environment(name).value_or(std::string());
}

// The session bus as libdbus finds it: the variable, or the user's bus in
// the runtime folder; empty where libdbus would start one of its own.
std::string sessionAddress(const StartupMessages::EnvironmentLookup &environment)
{
    const std::string named = variable(environment, "DBUS_SESSION_BUS_ADDRESS");
    if (!named.empty())
        return named;
    const std::string runtime = variable(environment, "XDG_RUNTIME_DIR");
    struct stat status{};
    const std::string socket = runtime + "/bus";
    if (!runtime.empty() && stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)
        && status.st_uid == getuid())
        return "unix:path=" + socket;
    return {};
}

// What the bridge asks of org.a11y.Bus's owner, and where that owner keeps
// the accessibility bus; empty where it names none.
std::string askLauncher(Connection &session)
{
    DBusMessage *status = dbus_message_new_method_call(launcherName, launcherPath,
                                                       DBUS_INTERFACE_PROPERTIES, "Get");
    const char *interface = "org.a11y.Status";
    const char *property = "ScreenReaderEnabled";
    dbus_message_append_args(status, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
    if (DBusMessage *reply = session.call(status))
        dbus_message_unref(reply);
    else
        return {};

    DBusMessage *where = dbus_message_new_method_call(launcherName, launcherPath, launcherName,
                                                      "GetAddress");
    DBusMessage *reply = session.call(where);
    if (!reply)
        return {};
    std::string address;
    const char *text = nullptr;
    DBusError error;
    dbus_error_init(&error);
    if (dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID) && text)
        address = text;
    dbus_error_free(&error);
    dbus_message_unref(reply);
    return address;
}

bool launcherIsThere(Connection &session)
{
    DBusError error;
    dbus_error_init(&error);
    const bool owned = dbus_bus_name_has_owner(session.bus, launcherName, &error);
    dbus_error_free(&error);
    return owned;
}

} // namespace

// The calls the bridge would make, in its order; any answer, an error too,
// is an answer: only silence keeps the bridge waiting.
void AccessibilityBusCheck::ask(Asking &asking, const std::string &session,
                                const std::string &accessibility)
{
    std::optional<Connection> bus;
    if (!session.empty())
        bus.emplace(session);
    asking.mark(&Asking::sessionBusAnswered);
    if (!accessibility.empty()) {
        Connection named(accessibility);
    } else if (bus && bus->bus && launcherIsThere(*bus)) {
        if (const std::string address = askLauncher(*bus); !address.empty())
            Connection behind(address);
    }
    asking.mark(&Asking::done);
}

AccessibilityBusCheck::AccessibilityBusCheck(const StartupMessages::EnvironmentLookup &environment,
                                             std::chrono::steady_clock::time_point deadline)
    : asking(std::make_shared<Asking>()), until(deadline)
{
    // Qt reads AT_SPI_BUS_ADDRESS before anything else, and then asks the
    // session bus nothing for its bridge.
    const std::string accessibility = variable(environment, "AT_SPI_BUS_ADDRESS");
    const std::string session = sessionAddress(environment);
    sessionBusNamed = !session.empty();
    if (accessibility.empty() && session.empty()) {
        asking->sessionBusAnswered = asking->done = true;
        return;
    }
    dbus_threads_init_default();
    // Detached: a thread stuck on a silent bus must not keep the program
    // from ending.
    std::thread([shared = asking, session, accessibility] {
        ask(*shared, session, accessibility);
    }).detach();
}

AccessibilityBusCheck::~AccessibilityBusCheck() = default;

namespace {

// A bus address of no transport at all: libdbus fails on it at once and
// starts nothing. Named as the accessibility bus, it is the one thing Qt's
// bridge tries, and nothing on the session bus.
constexpr const char *noBus = "disabled:";

} // namespace

void AccessibilityBusCheck::settleSessionBus(StartupMessages::Language language)
{
    if (!sessionBusNamed) {
        setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
        return;
    }
    if (asking->waitFor(&Asking::sessionBusAnswered, until))
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
    setenv("AT_SPI_BUS_ADDRESS", noBus, 1);
    StartupMessages::say(StartupMessages::silentSessionBus(language));
    settled = true;
}

void AccessibilityBusCheck::settleAccessibilityBus(StartupMessages::Language language)
{
    if (settled || asking->waitFor(&Asking::done, until))
        return;
    setenv("AT_SPI_BUS_ADDRESS", noBus, 1);
    StartupMessages::say(StartupMessages::silentAccessibilityBus(language));
    settled = true;
}
