// The built program where the session bus answers only after the window is
// up, and where the session bus is known only to the X server: the window
// comes at once all the same, and a screen reader reads the program, on its
// next start where the bus was silent.

#include "accessibilitybus.h"
#include "childprocess.h"
#include "filecontents.h"
#include "runningprogram.h"
#include "silentbuslines.h"
#include "temporaryfolder.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using namespace std::chrono_literals;

namespace {

// A process stopped for as long as the object lives.
struct Stopped
{
    explicit Stopped(pid_t process) : pid(process) { kill(pid, SIGSTOP); }
    ~Stopped() { resume(); }
    void resume()
    {
        if (pid > 0)
            kill(pid, SIGCONT);
        pid = -1;
    }
    pid_t pid;
};

// The processes connected to a bus, by the bus daemon's own word.
std::vector<pid_t> processesOn(const std::string &address)
{
    std::vector<pid_t> found;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection *bus = dbus_connection_open_private(address.c_str(), &error);
    if (!bus || !dbus_bus_register(bus, &error)) {
        dbus_error_free(&error);
        if (bus)
            dbus_connection_unref(bus);
        return found;
    }
    const auto call = [&](const char *method, const char *argument) {
        DBusMessage *message = dbus_message_new_method_call(
            DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, method);
        if (argument)
            dbus_message_append_args(message, DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID);
        DBusMessage *reply = dbus_connection_send_with_reply_and_block(bus, message, 10000, nullptr);
        dbus_message_unref(message);
        return reply;
    };
    if (DBusMessage *names = call("ListNames", nullptr)) {
        char **list = nullptr;
        int count = 0;
        if (dbus_message_get_args(names, nullptr, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &list, &count,
                                  DBUS_TYPE_INVALID)) {
            for (int i = 0; i < count; ++i) {
                if (list[i][0] != ':')
                    continue;
                if (DBusMessage *reply = call("GetConnectionUnixProcessID", list[i])) {
                    dbus_uint32_t pid = 0;
                    if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &pid,
                                              DBUS_TYPE_INVALID))
                        found.push_back(static_cast<pid_t>(pid));
                    dbus_message_unref(reply);
                }
            }
            dbus_free_string_array(list);
        }
        dbus_message_unref(names);
    }
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return found;
}

// What dbus-launch --sh-syntax says of a variable: the text between its
// start and the end given; empty where it says nothing of it.
std::string valueIn(const std::string &said, const std::string &start, const std::string &end)
{
    const std::size_t from = said.find(start);
    if (from == std::string::npos)
        return {};
    const std::size_t begin = from + start.size();
    const std::size_t until = said.find(end, begin);
    return until == std::string::npos ? std::string() : said.substr(begin, until - begin);
}

} // namespace

// The window comes while the bus is silent, and says that a restart brings
// the screen reader; the restart, once the bus answers, does.
TEST(LateBuses, TheSessionBusSilentAtStartIsReadAfterARestart)
{
    AccessibilityBus &buses = AccessibilityBus::instance();
    ASSERT_EQ(buses.failure(), "");
    const std::vector<std::string> environment{
        "DBUS_SESSION_BUS_ADDRESS=" + buses.sessionAddress(), "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
    {
        Stopped session(buses.sessionDaemon());
        RunningProgram program({TRALMIRA_PROGRAM}, 1, 2s, environment);
        ASSERT_EQ(program.failure(), "") << "no window while the session bus was silent";
        EXPECT_EQ(program.errors(), std::string(SilentBusLines::sessionEnglish) + "\n");
        session.resume();
        EXPECT_EQ(closedWithStatusZero(program.x11(), program.window(), program.process()), "");
    }
    RunningProgram program({TRALMIRA_PROGRAM}, 1, 30s, environment);
    ASSERT_EQ(program.failure(), "");
    const Accessible application = buses.application(program.process().id(), 30s);
    ASSERT_TRUE(application) << "the program is not on the accessibility bus: " << program.errors();
    EXPECT_TRUE(findIn(application.get(), ATSPI_ROLE_RADIO_BUTTON, "E79"))
        << "the window's buttons are not on the bus";
    EXPECT_EQ(program.errors(), "");
    EXPECT_EQ(closedWithStatusZero(program.x11(), program.window(), program.process()), "");
}

// dbus-launch --autolaunch keeps the bus's address on the X server alone, as
// after su or with some display managers; libdbus, and so a bare Qt program,
// finds it there. The program joins it, and starts none of its own.
TEST(LateBuses, TheSessionBusKnownOnlyToTheXServer)
{
    const std::filesystem::path folder = newTemporaryFolder("autolaunch");
    // The machine's id, as D-Bus's own tool reads it.
    ChildProcess uuidgen({"/usr/bin/dbus-uuidgen", "--get"}, {}, (folder / "id-errors").string(),
                         ChildProcess::Environment::Empty, (folder / "id").string());
    ASSERT_EQ(uuidgen.waitForExit(10s), 0) << fileContents(folder / "id-errors");
    std::string id = fileContents(folder / "id");
    id.erase(id.find_last_not_of('\n') + 1);
    ASSERT_NE(id, "") << "dbus-uuidgen --get told no machine id, which dbus-launch --autolaunch needs";
    std::filesystem::create_directory(folder / "home");
    std::string address;
    pid_t daemon = -1;
    RunningProgram program(
        {TRALMIRA_PROGRAM}, 1, 30s, {"DBUS_SESSION_BUS_ADDRESS"}, {},
        [&](const std::string &display) {
            ChildProcess launch({"/usr/bin/dbus-launch", "--autolaunch=" + id, "--sh-syntax"},
                                {"DISPLAY=" + display, "HOME=" + (folder / "home").string()},
                                (folder / "launch-errors").string(),
                                ChildProcess::Environment::Empty, (folder / "launched").string());
            if (!launch.waitForExit(30s))
                return;
            const std::string said = fileContents(folder / "launched");
            address = valueIn(said, "DBUS_SESSION_BUS_ADDRESS='", "'");
            const std::string pid = valueIn(said, "DBUS_SESSION_BUS_PID=", ";");
            if (!pid.empty())
                daemon = std::stoi(pid);
        });
    const auto endDaemon = [&] {
        if (daemon > 0)
            kill(daemon, SIGTERM);
    };
    ASSERT_NE(address, "") << "dbus-launch --autolaunch started no bus: "
                           << fileContents(folder / "launch-errors");
    ASSERT_EQ(program.failure(), "");
    const pid_t pid = program.process().id();
    EXPECT_TRUE(waitUntil(
        [&] { return std::ranges::count(processesOn(address), pid) > 0; }, 10s))
        << "the program is not on the session bus the X server knows";
    EXPECT_EQ(program.errors(), "");
    EXPECT_EQ(closedWithStatusZero(program.x11(), program.window(), program.process()), "");
    endDaemon();
    std::filesystem::remove_all(folder);
}
