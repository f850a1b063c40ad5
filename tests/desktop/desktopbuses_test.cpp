// The built program under a session whose buses misbehave, as a broken or
// half-started accessibility launcher, a stopped daemon or a session with no
// bus at all (sudo, ssh -X, a bare X server) leave them: the window comes up
// within two seconds all the same, says in one line that it comes without
// screen reader support, works, and ends with status 0.

#include "filecontents.h"
#include "isolatedenvironment.h"
#include "runningprogram.h"
#include "sessionbusdaemon.h"
#include "silentbuslines.h"
#include "temporaryfolder.h"
#include "windowplaces.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>

using namespace std::chrono_literals;
using namespace WindowPlaces;

namespace {

// A session bus of the test's own, whose daemon starts the accessibility
// bus's launcher when asked for it, as a desktop session's does.
class SessionBus
{
public:
    SessionBus()
    {
        folder = newTemporaryFolder("buses");
        daemon = std::make_unique<SessionBusDaemon>(folder);
    }

    ~SessionBus()
    {
        for (pid_t stopped : stoppedProcesses)
            kill(stopped, SIGCONT);
        if (connection) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
        // With its bus gone, the launcher ends and takes the accessibility
        // bus with it.
        daemon.reset();
        removeFolder(folder);
    }

    const std::string &sessionAddress() const { return daemon->address(); }

    // The test itself on the bus, as a client that never reads what comes.
    DBusConnection *join()
    {
        if (!connection) {
            DBusError error;
            dbus_error_init(&error);
            connection = dbus_connection_open_private(daemon->address().c_str(), &error);
            if (connection && !dbus_bus_register(connection, &error)) {
                dbus_connection_unref(connection);
                connection = nullptr;
            }
            dbus_error_free(&error);
        }
        return connection;
    }

    // Owns org.a11y.Bus and never answers a call to it.
    bool ownLauncherName()
    {
        DBusError error;
        dbus_error_init(&error);
        const int result = join() ? dbus_bus_request_name(connection, "org.a11y.Bus",
                                                          DBUS_NAME_FLAG_DO_NOT_QUEUE, &error)
                                  : -1;
        dbus_error_free(&error);
        return result == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }

    // The accessibility bus's own daemon, started by the launcher that the
    // question for its address starts.
    pid_t accessibilityDaemon()
    {
        if (!join())
            return -1;
        DBusMessage *call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                         "org.a11y.Bus", "GetAddress");
        DBusMessage *reply = dbus_connection_send_with_reply_and_block(connection, call, 10000,
                                                                       nullptr);
        dbus_message_unref(call);
        if (!reply)
            return -1;
        dbus_message_unref(reply);
        const pid_t launcherPid = ownerProcess("org.a11y.Bus");
        for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string pid, name, state;
            pid_t parent = 0;
            if (stat >> pid >> name >> state >> parent && parent == launcherPid
                && name == "(dbus-daemon)")
                return std::stoi(pid);
        }
        return -1;
    }

    void stop(pid_t process)
    {
        kill(process, SIGSTOP);
        stoppedProcesses.push_back(process);
    }

    pid_t daemonProcess() const { return daemon->process(); }

    // What the launcher tells every program, as a screen reader's start
    // sets it.
    bool tellScreenReaderEnabled()
    {
        if (!join())
            return false;
        DBusMessage *set = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                        DBUS_INTERFACE_PROPERTIES, "Set");
        const char *interface = "org.a11y.Status";
        const char *property = "ScreenReaderEnabled";
        const dbus_bool_t enabled = TRUE;
        DBusMessageIter iter;
        DBusMessageIter variant;
        dbus_message_iter_init_append(set, &iter);
        dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &interface);
        dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &property);
        dbus_message_iter_open_container(&iter, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING,
                                         &variant);
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &enabled);
        dbus_message_iter_close_container(&iter, &variant);
        DBusMessage *reply = dbus_connection_send_with_reply_and_block(connection, set, 10000,
                                                                       nullptr);
        dbus_message_unref(set);
        if (reply)
            dbus_message_unref(reply);
        return reply != nullptr;
    }

private:
    pid_t ownerProcess(const char *name)
    {
        DBusMessage *call = dbus_message_new_method_call(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetConnectionUnixProcessID");
        dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
        DBusMessage *reply = dbus_connection_send_with_reply_and_block(connection, call, 10000,
                                                                       nullptr);
        dbus_message_unref(call);
        dbus_uint32_t pid = 0;
        if (reply) {
            dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID);
            dbus_message_unref(reply);
        }
        return static_cast<pid_t>(pid);
    }

    std::filesystem::path folder;
    std::unique_ptr<SessionBusDaemon> daemon;
    DBusConnection *connection = nullptr;
    std::vector<pid_t> stoppedProcesses;
};

enum class Fault {
    LauncherNameNeverAnswering,
    AccessibilityDaemonStopped,
    SessionDaemonStopped,
};

enum class Wanted {
    ByNoOne,
    ByTheLauncher, // a screen reader's start says so
    ByTheUser,     // QT_LINUX_ACCESSIBILITY_ALWAYS_ON
};

struct Session
{
    const char *what;
    Fault fault;
    Wanted wanted;
    const char *line; // nothing where the program is to say nothing
};

class DesktopBuses : public ::testing::TestWithParam<Session>
{
};

} // namespace

// The window within two seconds, the one line expected on the standard
// error, a choice that shows its route, and the close box ending the
// program with 0. Qt's bridge reads the launcher's properties, and asks the
// accessibility bus only where it is wanted.
TEST_P(DesktopBuses, TheWindowComesAndWorks)
{
    const Session &session = GetParam();
    SessionBus bus;
    if (session.wanted == Wanted::ByTheLauncher) {
        ASSERT_TRUE(bus.tellScreenReaderEnabled()) << "the launcher took no ScreenReaderEnabled";
    }
    switch (session.fault) {
    case Fault::LauncherNameNeverAnswering:
        ASSERT_TRUE(bus.ownLauncherName());
        break;
    case Fault::AccessibilityDaemonStopped: {
        const pid_t daemon = bus.accessibilityDaemon();
        ASSERT_GT(daemon, 0) << "no accessibility bus was started";
        bus.stop(daemon);
        break;
    }
    case Fault::SessionDaemonStopped:
        bus.stop(bus.daemonProcess());
        break;
    }
    std::vector<std::string> environment{"DBUS_SESSION_BUS_ADDRESS=" + bus.sessionAddress()};
    if (session.wanted == Wanted::ByTheUser)
        environment.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
    const std::string line = session.line ? std::string(session.line) + "\n" : std::string();

    RunningProgram program({TRALMIRA_PROGRAM}, 1, 2s, environment);
    ASSERT_EQ(program.failure(), "");
    EXPECT_EQ(program.errors(), line);
    const X11Session::Image before = program.screenshot();
    program.clickAt(roadButton(4));
    EXPECT_TRUE(program.changes(before, descriptionBox, 5s)) << "the choice showed nothing";
    EXPECT_EQ(closedWithStatusZero(program.x11(), program.window(), program.process()), "");
    EXPECT_EQ(program.errors(), line);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, DesktopBuses,
    ::testing::Values(
        Session{"launcher_name_never_answering", Fault::LauncherNameNeverAnswering,
                Wanted::ByNoOne, SilentBusLines::accessibilityEnglish},
        Session{"accessibility_daemon_stopped_wanted_by_the_user",
                Fault::AccessibilityDaemonStopped, Wanted::ByTheUser,
                SilentBusLines::accessibilityEnglish},
        Session{"accessibility_daemon_stopped_wanted_by_the_launcher",
                Fault::AccessibilityDaemonStopped, Wanted::ByTheLauncher,
                SilentBusLines::accessibilityEnglish},
        Session{"accessibility_daemon_stopped_wanted_by_no_one", Fault::AccessibilityDaemonStopped,
                Wanted::ByNoOne, nullptr},
        Session{"session_daemon_stopped", Fault::SessionDaemonStopped, Wanted::ByNoOne,
                SilentBusLines::sessionEnglish}),
    [](const auto &info) { return std::string(info.param.what); });

// Without a session bus address, libdbus would start dbus-launch and a
// session bus of its own, which stay after the program, one pair a display.
TEST(NoSessionBus, LeavesNoProcessBehind)
{
    const auto processesOf = [](const std::filesystem::path &home) {
        std::set<std::string> found;
        for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
            const std::string environment = fileContents(entry.path() / "environ");
            if (environment.find("HOME=" + home.string() + '\0') != std::string::npos)
                found.insert(entry.path().filename().string() + " "
                             + fileContents(entry.path() / "comm"));
        }
        return found;
    };
    RunningProgram program({TRALMIRA_PROGRAM}, 1, 20s, {"DBUS_SESSION_BUS_ADDRESS"});
    ASSERT_EQ(program.failure(), "");
    EXPECT_EQ(closedWithStatusZero(program.x11(), program.window(), program.process()), "");
    EXPECT_EQ(program.errors(), "");
    EXPECT_EQ(processesOf(program.home()), std::set<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(program.home() / ".dbus"));
}
