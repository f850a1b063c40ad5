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

#include <algorithm>
#include <functional>
#include <iostream>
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

std::vector<RaisedCall> callsOf(const std::vector<RaisedCall> &calls, const std::string &kind)
{
    std::vector<RaisedCall> found;
    for (const RaisedCall &raised : calls)
        if (raised.call == kind)
            found.push_back(raised);
    return found;
}

std::vector<RaisedCall> notifications(const std::vector<RaisedCall> &calls)
{
    return callsOf(calls, "notify");
}

// "width x height" of a recorded size.
std::pair<int, int> sizeOf(const std::string &text)
{
    const auto by = text.find('x');
    if (by == std::string::npos)
        return {0, 0};
    return {std::stoi(text.substr(0, by)), std::stoi(text.substr(by + 1))};
}

// What the recorder saw the element's window pass to
// UiaReturnRawElementProvider when it asked it, with the flags 5, for lParam.
std::string passedOn(long lParam, const std::string &provider)
{
    return "5," + std::to_string(lParam) + "," + provider;
}
constexpr long uiaRootObjectId = -25;
constexpr long objidClient = -4;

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
constexpr const char *editControlType = "50004";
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

    // What was recorded, for the reader of a failure: each call's first
    // fields (the texts are long).
    void TearDown() override
    {
        if (!HasFailure() || !wine)
            return;
        std::istringstream lines(fileContents(wine->uiAutomationRecord()));
        std::string line, shown;
        while (std::getline(lines, line))
            shown += "  " + line.substr(0, line.find("\tname=")).substr(0, 400) + "\n";
        std::cout << "Recorded:\n" << shown;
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

        // The window that hosts it, as UI Automation delivers from: shown, of
        // one pixel at least, inside the program's shown window; asked for
        // its element or for its Active Accessibility object, it hands the
        // element to UI Automation with wParam and lParam as they came.
        EXPECT_EQ(notification["hostshown"], "1");
        const auto [width, height] = sizeOf(notification["hostsize"]);
        EXPECT_GE(width, 1);
        EXPECT_GE(height, 1);
        EXPECT_EQ(notification["inside"], "1");
        EXPECT_EQ(notification["topshown"], "1");
        EXPECT_EQ(notification["toptitle"], x11->title(window));
        EXPECT_EQ(notification["root"], passedOn(uiaRootObjectId, provider));
        EXPECT_EQ(notification["client"], passedOn(objidClient, provider));
    }

    // Not one pixel of the window's design changes: the corner where the
    // element's window stands shows the window's colour, as do the samples
    // of every region.
    const X11Session::Image shot = x11->screenshot(window);
    EXPECT_EQ(raisedNotifications().back()["hostplace"], "0,0");
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(shot.at(x, y), windowColour) << "at " << x << "," << y;
    for (const ColourSample &sample : colourSamples)
        EXPECT_EQ(shot.at(sample.x, sample.y), sample.colour) << "at " << sample.x << "," << sample.y;
    closeWindow();
}

// At the end, the window lets go of the element before UI Automation
// disconnects it, so that a screen reader asking the window meanwhile is not
// handed it again; then the window goes; then the program's last reference,
// after which the recorder's own is the one that frees the element.
TEST_F(UiAutomationNotifications, TheWindowLetsGoOfTheElementThenGoesThenTheLastReleaseFreesIt)
{
    ASSERT_EQ(raisedBy([&] { click(roadButton(1)); }).size(), 1u);
    const RaisedCall notification = raisedNotifications().back();
    closeWindow();

    const std::vector<RaisedCall> calls = recordedCalls(wine->uiAutomationRecord());
    const auto at = [&](const std::function<bool(const RaisedCall &)> &which) {
        return std::ranges::find_if(calls, which) - calls.begin();
    };
    const auto disconnected = at([](const RaisedCall &c) { return c.call == "disconnect"; });
    const auto windowGone = at([&](const RaisedCall &c) {
        return c.call == "return" && c["window"] == notification["hostwindow"] && c["wparam"] == "0"
               && c["lparam"] == "0" && c["provider"] == "0000000000000000";
    });
    const auto ended = at([](const RaisedCall &c) { return c.call == "exit"; });
    const auto count = static_cast<std::ptrdiff_t>(calls.size());
    ASSERT_LT(disconnected, count) << "never disconnected";
    ASSERT_LT(windowGone, count) << "the window never told UI Automation it went";
    ASSERT_LT(ended, count) << "no end recorded";

    const RaisedCall &disconnect = calls[static_cast<std::size_t>(disconnected)];
    EXPECT_EQ(disconnect["provider"], notification["provider"]);
    EXPECT_EQ(disconnect["hostexists"], "1") << "the window went before the disconnection";
    EXPECT_EQ(disconnect["handsout"], "none") << "the window still hands out the element";
    EXPECT_EQ(disconnect["references"], "1");
    EXPECT_LT(disconnected, windowGone);
    EXPECT_EQ(ended, count - 1);
    const RaisedCall &end = calls.back();
    EXPECT_EQ(end["references"], "0") << "the program still holds the element at its end";
    EXPECT_EQ(end["left"], "0") << "the element outlives its last release";
}

// The description box, as Qt's UI Automation provider for the program's
// window answers for it, read inside the process where a screen reader's
// question hands it over: before any choice, while the box shows the task
// statement, and after one, while it shows a route.
TEST_F(UiAutomationNotifications, TheDescriptionBoxIsNamedForWhatItHoldsWhateverItShows)
{
    ASSERT_EQ(raisedBy([&] { click(sectionButton(9)); }).size(), 1u);
    closeWindow();
    const std::vector<RaisedCall> elements = callsOf(recordedCalls(wine->uiAutomationRecord()), "element");
    for (const char *tree : {"1", "2"}) {
        SCOPED_TRACE(std::string("tree ") + tree);
        std::vector<std::string> editNames;
        for (const RaisedCall &element : elements)
            if (element["tree"] == tree && element["controltype"] == editControlType)
                editNames.push_back(element["name"]);
        EXPECT_EQ(editNames, std::vector<std::string>{"Описание"});
    }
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
    const std::vector<RaisedCall> disconnects = callsOf(calls, "disconnect");
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects.front()["provider"], raised.front()["provider"]);
    EXPECT_EQ(disconnects.front()["references"], "1");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().call, "exit");
    EXPECT_EQ(calls.back()["left"], "0") << "released once by the program, and gone";
}
