// What the Windows build tells a screen reader after each choice, as UI
// Automation would carry it to Narrator or NVDA: recorded inside the
// program's process under Wine by a stand-in for UIAutomationCore.dll
// (uiarecorder.c), after a screen reader's first question to the window.

#include "filecontents.h"
#include "routetable.h"
#include "runningprogram.h"
#include "windowplaces.h"
#include "winesession.h"
#include "x11session.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

using namespace std::chrono_literals;
using namespace WindowPlaces;

namespace {

// One recorded call: its kind ("notify", "disconnect") and its fields.
struct RaisedCall
{
    std::string call;
    std::map<std::string, std::string> fields;

    const std::string &operator[](const std::string &name) const { return fields.at(name); }
};

std::vector<RaisedCall> recordedCalls(const std::filesystem::path &record)
{
    std::vector<RaisedCall> calls;
    std::istringstream lines(fileContents(record));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream parts(line);
        std::string part;
        RaisedCall raised;
        std::getline(parts, raised.call, '\t');
        while (std::getline(parts, part, '\t')) {
            const auto equals = part.find('=');
            raised.fields[part.substr(0, equals)] =
                equals == std::string::npos ? std::string() : part.substr(equals + 1);
        }
        calls.push_back(raised);
    }
    return calls;
}

std::vector<RaisedCall> notifications(const std::vector<RaisedCall> &calls)
{
    std::vector<RaisedCall> found;
    for (const RaisedCall &raised : calls)
        if (raised.call == "notify")
            found.push_back(raised);
    return found;
}

// The description box's text after a choice of the row, on one line.
std::string spokenRoute(RowIndex row)
{
    const Route &route = routeAt(row);
    return "Магистрала " + std::string(route.roadNumber) + " преминава през: "
           + std::string(route.fullRoute);
}

// UI Automation's values, as Windows' SDK names them.
constexpr const char *actionCompleted = "2";
constexpr const char *currentThenMostRecent = "4";
constexpr const char *textControlType = "50020";
constexpr int serverSideProvider = 0x2;
constexpr int useComThreading = 0x20;

class UiAutomationNotifications : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wine = std::make_unique<WineSession>(TRALMIRA_WINDOWS_ZIP);
        ASSERT_EQ(wine->failure(), "");
        ASSERT_TRUE(wine->recordUiAutomation(TRALMIRA_UIA_RECORDER)) << wine->failure();

        errors = wine->file("program-errors").string();
        program = wine->start({wine->programPath()}, errors);
        x11 = std::make_unique<X11Session>(wine->display());
        ASSERT_TRUE(x11->connected());
        const auto shown = x11->waitForWindow(program->id(), 60s);
        ASSERT_TRUE(shown) << fileContents(errors);
        window = *shown;
        ASSERT_TRUE(waitUntil([&] { return x11->screenshot(window).at(60, 10) == labelColour; }, 20s));
        client = x11->geometry(window);

        // As a screen reader does of the window it meets.
        ASSERT_EQ(wine->run({TRALMIRA_UIA_ROOT}), 0);
    }

    void click(const X11Session::Rect &place) const
    {
        x11->click(client.x + place.x + place.width / 2, client.y + place.y + place.height / 2);
    }

    std::vector<RaisedCall> raisedNotifications() const
    {
        return notifications(recordedCalls(wine->uiAutomationRecord()));
    }

    // Does what a pupil does, then waits for the notification it raises and
    // a little longer, for any other: what was raised meanwhile.
    std::vector<RaisedCall> raisedBy(const std::function<void()> &choose) const
    {
        const std::size_t before = raisedNotifications().size();
        choose();
        waitUntil([&] { return raisedNotifications().size() > before; }, 10s);
        std::this_thread::sleep_for(500ms);
        const std::vector<RaisedCall> all = raisedNotifications();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    // Closes the window as its close box does: the program ends by itself.
    void closeWindow()
    {
        x11->requestClose(window);
        const auto status = program->waitForExit(20s);
        ASSERT_TRUE(status) << "the program did not end by itself";
        EXPECT_EQ(*status, 0);
    }

    std::unique_ptr<WineSession> wine;
    std::string errors;
    std::unique_ptr<ChildProcess> program;
    std::unique_ptr<X11Session> x11;
    X11Session::Window window = 0;
    X11Session::Rect client;
};

} // namespace

TEST_F(UiAutomationNotifications, EachKindOfChoiceRaisesOneNotificationWithTheWholeRoute)
{
    const struct
    {
        const char *choice;
        std::function<void()> choose;
        RowIndex row;
    } choices[] = {
        {"Tab into the road group and Space", [&] { x11->pressKey("Tab"); x11->pressKey("space"); }, 3},
        {"Down in the road group", [&] { x11->pressKey("Down"); }, 4},
        {"a click in the road group", [&] { click(roadButton(1)); }, 0},
        {"a click in the section group", [&] { click(sectionButton(1)); }, 5},
        {"Down in the section group", [&] { x11->pressKey("Down"); }, 7},
        {"Tab twice into the road group and Down",
         [&] { x11->pressKey("Tab"); x11->pressKey("Tab"); x11->pressKey("Down"); }, 8},
    };
    std::string provider;
    for (const auto &choice : choices) {
        SCOPED_TRACE(choice.choice);
        const std::vector<RaisedCall> raised = raisedBy(choice.choose);
        ASSERT_EQ(raised.size(), 1u);
        const RaisedCall &notification = raised.front();
        EXPECT_EQ(notification["text"], spokenRoute(choice.row));
        EXPECT_EQ(notification["kind"], actionCompleted);
        EXPECT_EQ(notification["processing"], currentThenMostRecent);
        EXPECT_NE(notification["activity"], "");

        // The element it comes from: the program's own, named by the text,
        // a text, served on the GUI thread, and tied to a window.
        EXPECT_NE(notification["provider"], "0000000000000000");
        EXPECT_EQ(notification["name"], notification["text"]);
        EXPECT_EQ(notification["controltype"], textControlType);
        EXPECT_EQ(notification["hosted"], "1");
        const int options = std::stoi(notification["options"]);
        EXPECT_EQ(options & (serverSideProvider | useComThreading), serverSideProvider | useComThreading);
        if (provider.empty())
            provider = notification["provider"];
        EXPECT_EQ(notification["provider"], provider) << "one element for every choice";
    }
    closeWindow();
}

// The soak of a long lesson: every choice is raised from the same single
// element, which holds no more references after hundreds of choices than
// after one, and which the program lets go of at the end, disconnected from
// UI Automation first while its window still exists.
TEST_F(UiAutomationNotifications, HundredsOfChoicesShareOneElementThatIsReleasedAtTheEnd)
{
    constexpr int choiceCount = 300;
    for (int choice = 0; choice < choiceCount; ++choice) {
        // Every click a new row: slots 1 to 9 of each group in turn.
        const int slot = choice % 9 + 1;
        click(choice / 9 % 2 == 0 ? roadButton(slot) : sectionButton(10 - slot));
        const auto expected = static_cast<std::size_t>(choice + 1);
        ASSERT_TRUE(waitUntil([&] { return raisedNotifications().size() >= expected; }, 10s))
            << "choice " << choice;
    }
    std::this_thread::sleep_for(500ms);
    const std::vector<RaisedCall> raised = raisedNotifications();
    ASSERT_EQ(raised.size(), static_cast<std::size_t>(choiceCount));
    for (const RaisedCall &notification : raised) {
        EXPECT_EQ(notification["provider"], raised.front()["provider"]);
        EXPECT_EQ(notification["references"], raised.front()["references"]);
    }
    EXPECT_EQ(raised.front()["references"], "1") << "the program's own reference alone";

    closeWindow();
    const std::vector<RaisedCall> calls = recordedCalls(wine->uiAutomationRecord());
    ASSERT_FALSE(calls.empty());
    const RaisedCall &last = calls.back();
    EXPECT_EQ(last.call, "disconnect");
    EXPECT_EQ(last["provider"], raised.front()["provider"]);
    EXPECT_EQ(last["references"], "1") << "released once by the program, and gone";
}
