// The built program as a screen reader meets it: through the accessibility
// bus, with libatspi, the library Orca reads programs with. What Orca speaks
// after a choice is the notification that is shown; when the pupil moves
// into the description box, it reads from the caret.

#include "accessibilitybus.h"
#include "runningprogram.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;
using namespace WindowPlaces;

namespace {

class ScreenReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AccessibilityBus &bus = AccessibilityBus::instance();
        ASSERT_EQ(bus.failure(), "");
        program = std::make_unique<RunningProgram>(
            std::vector<std::string>{TRALMIRA_PROGRAM}, 1, 20s,
            std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + bus.sessionAddress(),
                                     // What Orca's start tells every program.
                                     "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
        ASSERT_EQ(program->failure(), "");
        application = bus.application(program->process().id(), 20s);
        ASSERT_TRUE(application) << "the program is not on the accessibility bus";
        box = findIn(application.get(), ATSPI_ROLE_TEXT);
        ASSERT_TRUE(box);
        // The pointer over the window, where the keyboard then goes too.
        program->clickAt(titleLabel);
        bus.listenFor(300ms);
        bus.takeEvents();
    }

    std::string boxText() const { return textOf(box.get()); }

    int caret() const
    {
        AtspiText *text = atspi_accessible_get_text_iface(box.get());
        const int offset = atspi_text_get_caret_offset(text, nullptr);
        g_object_unref(text);
        return offset;
    }

    // What the notifications shown from now say, once one begins with the
    // awaited text, and for a while after, in case more come.
    std::vector<std::string> announcements(const std::string &awaited)
    {
        std::vector<std::string> said;
        auto listen = [&](std::chrono::milliseconds time) {
            AccessibilityBus::instance().listenFor(time);
            for (const AccessibilityBus::Event &event : AccessibilityBus::instance().takeEvents())
                if (event.detail == 1 && event.role == ATSPI_ROLE_NOTIFICATION)
                    said.push_back(event.name);
        };
        waitUntil(
            [&] {
                listen(20ms);
                return std::ranges::any_of(
                    said, [&](const std::string &one) { return one.starts_with(awaited); });
            },
            5s);
        listen(300ms);
        return said;
    }

    std::unique_ptr<RunningProgram> program;
    Accessible application;
    Accessible box;
};

std::string header(const std::string &road)
{
    return "Магистрала " + road + " преминава през:\n";
}

} // namespace

TEST_F(ScreenReader, TheWindowIsAFrameWhoseGroupsListTheirButtonsFromTheTop)
{
    const std::vector<Accessible> windows = childrenOf(application.get());
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_EQ(roleOf(windows[0].get()), ATSPI_ROLE_FRAME);
    EXPECT_EQ(nameOf(windows[0].get()), program->x11().title(program->window()));

    for (const char *group : {"Магистрала", "Преминава през градовете"}) {
        SCOPED_TRACE(group);
        const Accessible frame = findIn(application.get(), ATSPI_ROLE_PANEL, group);
        ASSERT_TRUE(frame);
        std::vector<int> tops;
        for (const Accessible &child : childrenOf(frame.get())) {
            if (roleOf(child.get()) != ATSPI_ROLE_RADIO_BUTTON)
                continue;
            AtspiComponent *component = atspi_accessible_get_component_iface(child.get());
            AtspiRect *place = atspi_component_get_extents(component, ATSPI_COORD_TYPE_WINDOW, nullptr);
            tops.push_back(place->y);
            g_free(place);
            g_object_unref(component);
        }
        EXPECT_EQ(tops.size(), 9U);
        EXPECT_TRUE(std::ranges::is_sorted(tops) && std::ranges::adjacent_find(tops) == tops.end())
            << ::testing::PrintToString(tops);
    }
}

TEST_F(ScreenReader, TheBoxIsReadFromItsStart)
{
    EXPECT_TRUE(boxText().starts_with("Системата на европейските пътища")) << boxText();
    EXPECT_EQ(caret(), 0);
    program->clickAt(sectionButton(9));
    ASSERT_FALSE(announcements(header("E772")).empty());
    EXPECT_EQ(boxText(), header("E772") + "Ябланица - Велико Търново - Шумен");
    EXPECT_EQ(caret(), 0);
}

// The box is named for what it holds, the same whether it shows the task
// statement or a route: what the screen reader says of it when the pupil
// tabs into it, before its text.
TEST_F(ScreenReader, TheBoxIsNamedForWhatItHoldsWhateverItShows)
{
    EXPECT_EQ(nameOf(box.get()), "Описание");
    program->clickAt(roadButton(1));
    ASSERT_FALSE(announcements(header("E70")).empty());
    EXPECT_EQ(nameOf(box.get()), "Описание");
}

// Space and an arrow key in the road group, a click in either group: each
// choice is announced once, with the box's new text.
TEST_F(ScreenReader, EveryKindOfChoiceIsAnnouncedWithTheNewRoute)
{
    struct Choice
    {
        const char *how;
        std::string road;
        std::function<void()> make;
    };
    const X11Session &x11 = program->x11();
    const std::vector<Choice> choices{
        // Tab enters the road group at E79, not yet chosen.
        {"Space", "E79", [&] { x11.pressKey("Tab"); x11.pressKey("space"); }},
        {"Down", "E80", [&] { x11.pressKey("Down"); }},
        {"a click on a road", "E70", [&] { program->clickAt(roadButton(1)); }},
        {"a click on a section", "E85", [&] { program->clickAt(sectionButton(5)); }},
    };
    for (const Choice &choice : choices) {
        SCOPED_TRACE(choice.how);
        choice.make();
        const std::vector<std::string> said = announcements(header(choice.road));
        ASSERT_EQ(said.size(), 1U) << ::testing::PrintToString(said);
        EXPECT_TRUE(said[0].starts_with(header(choice.road))) << said[0];
        EXPECT_EQ(said[0], boxText());
    }
    EXPECT_EQ(program->errors(), "");
}
