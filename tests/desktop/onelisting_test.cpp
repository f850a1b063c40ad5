// The built program under Qt's GTK platform theme, which Qt takes in GNOME
// and Xfce sessions and which loads GTK, whose own accessibility bridge
// would list the program on the accessibility bus beside Qt's: a screen
// reader finds it there once, as Qt's application with the window in it.

#include "accessibilitybus.h"
#include "filecontents.h"
#include "runningprogram.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Whether a process has a shared object of that file name loaded.
bool hasLoaded(pid_t process, const std::filesystem::path &library)
{
    return fileContents("/proc/" + std::to_string(process) + "/maps")
               .find("/" + library.filename().string() + "\n")
           != std::string::npos;
}

std::string describe(const std::vector<Accessible> &applications)
{
    std::string all;
    for (const Accessible &application : applications) {
        gchar *toolkit = atspi_accessible_get_toolkit_name(application.get(), nullptr);
        all += "\n  \"" + nameOf(application.get()) + "\" of " + (toolkit ? toolkit : "no toolkit")
               + ", "
               + std::to_string(atspi_accessible_get_child_count(application.get(), nullptr))
               + " children";
        g_free(toolkit);
    }
    return all;
}

} // namespace

TEST(GtkPlatformTheme, TheProgramIsOneApplicationOnTheAccessibilityBus)
{
    ASSERT_TRUE(std::filesystem::exists(TRALMIRA_GTK_THEME))
        << "Qt's GTK platform theme is not installed (Debian's qt6-gtk-platformtheme): "
        << TRALMIRA_GTK_THEME;
    AccessibilityBus &bus = AccessibilityBus::instance();
    ASSERT_EQ(bus.failure(), "");
    RunningProgram program({TRALMIRA_PROGRAM}, 1, 20s,
                           {"DBUS_SESSION_BUS_ADDRESS=" + bus.sessionAddress(),
                            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORMTHEME=gtk3"});
    ASSERT_EQ(program.failure(), "");
    const pid_t process = program.process().id();
    ASSERT_TRUE(hasLoaded(process, TRALMIRA_GTK_THEME))
        << "Qt did not load its GTK platform theme " << TRALMIRA_GTK_THEME << ": "
        << program.errors();

    const Accessible application = bus.application(process, 20s);
    ASSERT_TRUE(application) << "the program is not on the accessibility bus";
    // GTK's bridge joins the bus while Qt loads the theme, before Qt's does;
    // the registry is given time to list whatever else comes.
    bus.listenFor(1s);
    const std::vector<Accessible> listed = bus.applications(process);
    EXPECT_EQ(listed.size(), 1U) << describe(listed);

    gchar *toolkit = atspi_accessible_get_toolkit_name(application.get(), nullptr);
    EXPECT_STREQ(toolkit, "Qt");
    g_free(toolkit);
    const std::vector<Accessible> windows = childrenOf(application.get());
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_EQ(roleOf(windows[0].get()), ATSPI_ROLE_FRAME);
    EXPECT_EQ(nameOf(windows[0].get()), program.x11().title(program.window()));
    EXPECT_EQ(closedWithStatusZero(program.x11(), program.window(), program.process()), "");
    EXPECT_EQ(program.errors(), "");
}
