#include "accessibilitybuscheck.h"

#include "sessionbusondisplay.h"

#include <dbus/dbus.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char *launcherName = "org.a11y.Bus";
constexpr const char *launcherPath = "/org/a11y/bus";

// A private connection, closed when done with. Every call waits as long as
// the bus takes: the asking process is there to wait.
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
            dbus_connection_send_with_reply_and_block(bus, message, DBUS_TIMEOUT_INFINITE, &error);
        dbus_message_unref(message);
        dbus_error_free(&error);
        return reply;
    }
};

std::string variable(const StartupMessages::EnvironmentLookup &environment, const char *name)
{
    return environment(name).value_or(std::string());
}

// The session bus as libdbus finds it before it would start one: the
// variable, or the user's bus in the runtime folder.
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

// A boolean property of the launcher's org.a11y.Status; false where it
// answers with an error.
bool launcherStatus(Connection &session, const char *property)
{
    DBusMessage *get = dbus_message_new_method_call(launcherName, launcherPath,
                                                    DBUS_INTERFACE_PROPERTIES, "Get");
    const char *interface = "org.a11y.Status";
    dbus_message_append_args(get, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
    DBusMessage *reply = session.call(get);
    if (!reply)
        return false;
    dbus_bool_t value = FALSE;
    DBusMessageIter iter;
    DBusMessageIter inner;
    if (dbus_message_iter_init(reply, &iter) && dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&iter, &inner);
        if (dbus_message_iter_get_arg_type(&inner) == DBUS_TYPE_BOOLEAN)
            dbus_message_iter_get_basic(&inner, &value);
    }
    dbus_message_unref(reply);
    return value;
}

// Where the launcher keeps the accessibility bus; empty where it names none.
std::string launcherAddress(Connection &session)
{
    DBusMessage *reply = session.call(
        dbus_message_new_method_call(launcherName, launcherPath, launcherName, "GetAddress"));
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

void tell(int out, const std::string &line)
{
    const std::string whole = line + '\n';
    std::size_t written = 0;
    while (written < whole.size()) {
        const ssize_t n = write(out, whole.data() + written, whole.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

// The asking process: the calls Qt's bridge would make, in its order, each
// told on the pipe as it is answered. Where no bus is named, it first reads
// the one the X server keeps, as libdbus would, off the way to the window.
[[noreturn]] void ask(int out, std::string session, const std::string &accessibility,
                      const std::string &display)
{
    if (accessibility.empty() && session.empty() && !display.empty()) {
        session = SessionBusOnDisplay::address(display);
        if (!session.empty())
            tell(out, "display " + session);
    }
    if (!accessibility.empty()) {
        Connection named(accessibility);
        tell(out, named.bus ? "accessibility 1 " + accessibility : "none");
        _exit(0);
    }
    if (session.empty()) {
        tell(out, "none");
        _exit(0);
    }
    Connection bus(session);
    tell(out, "session");
    if (!bus.bus || !launcherIsThere(bus)) {
        tell(out, "none");
        _exit(0);
    }
    const bool wanted = launcherStatus(bus, "ScreenReaderEnabled") || launcherStatus(bus, "IsEnabled");
    const std::string address = launcherAddress(bus);
    if (address.empty()) {
        tell(out, "none");
        _exit(0);
    }
    Connection behind(address);
    tell(out, behind.bus ? std::string("accessibility ") + (wanted ? "1 " : "0 ") + address : "none");
    _exit(0);
}

// A bus address of no transport at all: libdbus fails on it at once and
// starts nothing.
constexpr const char *noBus = "disabled:";

} // namespace

AccessibilityBusCheck::AccessibilityBusCheck(const StartupMessages::EnvironmentLookup &environment,
                                             std::chrono::steady_clock::time_point deadline)
    : until(deadline)
{
    // Qt reads AT_SPI_BUS_ADDRESS before anything else, and then asks the
    // session bus nothing for its bridge.
    const std::string accessibility = variable(environment, "AT_SPI_BUS_ADDRESS");
    const std::string session = sessionAddress(environment);
    const std::string display = variable(environment, "DISPLAY");
    accessibilityBusNamed = !accessibility.empty();
    sessionBusNamed = !session.empty();
    if (accessibility.empty() && session.empty() && display.empty()) {
        finished = true;
        return;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        finished = true;
        return;
    }
    const pid_t parent = getpid();
    asker = fork();
    if (asker == 0) {
        close(ends[0]);
        // Ends with the program, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(0);
        ask(ends[1], session, accessibility, display);
    }
    close(ends[1]);
    if (asker < 0) {
        close(ends[0]);
        finished = true;
        return;
    }
    channel = ends[0];
    fcntl(channel, F_SETFL, fcntl(channel, F_GETFL) | O_NONBLOCK);
}

AccessibilityBusCheck::~AccessibilityBusCheck()
{
    endAsking();
    if (onDisplay) {
        dbus_connection_close(onDisplay);
        dbus_connection_unref(onDisplay);
    }
}

void AccessibilityBusCheck::endAsking()
{
    if (channel >= 0) {
        close(channel);
        channel = -1;
    }
    if (asker > 0) {
        kill(asker, SIGKILL);
        waitpid(asker, nullptr, 0);
        asker = -1;
    }
}

// Takes every whole line that has come, and notes what it tells.
void AccessibilityBusCheck::readAvailable()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = read(channel, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            finished = true; // the asking process has ended
        break;
    }
    for (std::size_t end; (end = received.find('\n')) != std::string::npos;) {
        const std::string line = received.substr(0, end);
        received.erase(0, end + 1);
        if (line.starts_with("display "))
            foundOnDisplay = line.substr(8);
        else if (line == "session")
            sessionAnswered = true;
        else if (line == "none")
            finished = true;
        else if (line.starts_with("accessibility ") && line.size() > 16) {
            answer = Answer{line.substr(16), line[14] == '1'};
            finished = true;
        }
    }
}

bool AccessibilityBusCheck::waitForLine(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd watched{channel, POLLIN, 0};
    return poll(&watched, 1, static_cast<int>(left.count())) > 0;
}

void AccessibilityBusCheck::settle(StartupMessages::Language language)
{
    if (!sessionBusNamed && !accessibilityBusNamed) {
        // Nothing named: the window does not wait for the X server's bus.
        // Qt starts off the buses, and the program joins the bus the asking
        // process finds there, if any, once it answers; nothing was silent,
        // so nothing is said.
        setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
        late = !finished;
        if (finished)
            endAsking();
        return;
    }
    while (!finished && waitForLine(until))
        readAvailable();
    if (!finished)
        readAvailable();
    if (finished) {
        if (!sessionBusNamed)
            setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
        endAsking();
        return;
    }
    // Off every bus for now: Qt's bridge starts unconnected, and is joined
    // to the accessibility bus once it answers.
    const bool sessionSilent = !accessibilityBusNamed && !sessionAnswered;
    setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    StartupMessages::say(sessionSilent ? StartupMessages::silentSessionBus(language)
                                       : StartupMessages::silentAccessibilityBus(language));
    saidSilent = true;
    late = true;
}

void AccessibilityBusCheck::joinSessionBusOnDisplay()
{
    if (!sessionAnswered || !foundOnDisplay)
        return;
    DBusError error;
    dbus_error_init(&error);
    onDisplay = dbus_connection_open_private(foundOnDisplay->c_str(), &error);
    dbus_error_free(&error);
    foundOnDisplay.reset();
    if (!onDisplay)
        return;
    // The bus takes the program in with its greeting; its reply is not
    // waited for on the window's thread.
    DBusMessage *hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                      DBUS_INTERFACE_DBUS, "Hello");
    dbus_connection_send(onDisplay, hello, nullptr);
    dbus_message_unref(hello);
    dbus_connection_flush(onDisplay);
}

std::optional<AccessibilityBusCheck::Answer> AccessibilityBusCheck::takeAnswer()
{
    if (channel < 0)
        return std::nullopt;
    readAvailable();
    if (!finished)
        return std::nullopt;
    std::optional<Answer> given = answer;
    answer.reset();
    late = false;
    endAsking();
    return given;
}
