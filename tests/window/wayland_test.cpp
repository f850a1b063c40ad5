// The built program in a Wayland session on a compositor that each test
// starts itself: Wayland alone, and Wayland with XWayland beside it.

#include "accessibilitybus.h"
#include "childprocess.h"
#include "designtexts.h"
#include "filecontents.h"
#include "fontconfiguration.h"
#include "isolatedenvironment.h"
#include "runningprogram.h"
#include "westonserver.h"
#include "windowplaces.h"
#include "x11session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <optional>

using namespace std::chrono_literals;

namespace {

// Whether libwayland's client log has a request, written with '@' before an
// object's number: wl_surface@15.attach(...) up to libwayland 1.22,
// wl_surface#15.attach(...) from 1.23 on. Read without std::regex, which
// GCC's sanitizer build warns of.
bool logged(const std::string &log, const std::string &request)
{
    std::string numbered = request;
    std::replace(numbered.begin(), numbered.end(), '@', '#');
    return log.find(request) != std::string::npos || log.find(numbered) != std::string::npos;
}

// The program's first request to a compositor, which every Wayland client
// makes: the registry of the display's globals.
const std::string registryRequest = "wl_display@1.get_registry(";

class WaylandSession : public ::testing::Test
{
protected:
    // extra: variables for the program, in place of those of the same name.
    void start(WestonServer::XWayland xwayland, int width = 1024, int height = 768, int scale = 1,
               const std::vector<std::string> &extra = {})
    {
        compositor = std::make_unique<WestonServer>(width, height, xwayland, scale);
        if (!compositor->failure().empty())
            GTEST_SKIP() << "the compositor cannot run here: " << compositor->failure();
        ASSERT_TRUE(fonts.available()) << "the Debian package's fonts are not installed: "
                                       << fonts.missing();
        errorFile = compositor->runtimeDir() + "/program-errors";
        std::vector<std::string> environment{"WAYLAND_DISPLAY=" + compositor->waylandDisplay(),
                                             "XDG_RUNTIME_DIR=" + compositor->runtimeDir(),
                                             "XDG_SESSION_TYPE=wayland",
                                             // What the program says to the compositor.
                                             "WAYLAND_DEBUG=client"};
        if (!compositor->x11Display().empty())
            environment.push_back("DISPLAY=" + compositor->x11Display());
        for (const std::string &variable : isolatedEnvironment(compositor->runtimeDir()))
            environment.push_back(variable);
        environment.push_back(fonts.environment());
        for (const std::string &variable : extra) {
            const std::string name = variable.substr(0, variable.find('=') + 1);
            std::erase_if(environment,
                          [&](const std::string &own) { return own.starts_with(name); });
            environment.push_back(variable);
        }
        program = std::make_unique<ChildProcess>(std::vector<std::string>{TRALMIRA_PROGRAM},
                                                 environment, errorFile,
                                                 ChildProcess::Environment::Empty);
        ASSERT_TRUE(program->started());
    }

    std::string said() const { return fileContents(errorFile); }

    FontConfiguration fonts{FontConfiguration::packagedFonts()};
    std::unique_ptr<WestonServer> compositor;
    std::unique_ptr<ChildProcess> program;
    std::string errorFile;
};

} // namespace

TEST_F(WaylandSession, WaylandAloneShowsTheFixedWindowNatively)
{
    start(WestonServer::XWayland::Off);
    if (HasFatalFailure() || IsSkipped())
        return;
    // Up, and drawn: a buffer attached to its surface and committed.
    ASSERT_TRUE(waitUntil([&] { return logged(said(), ".attach(wl_buffer@"); }, 20s))
        << said();
    // What the test beside XWayland looks for, in this libwayland's words.
    EXPECT_TRUE(logged(said(), registryRequest)) << said();
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(program->running()) << said();

    const std::string protocol = said();
    EXPECT_NE(protocol.find(".set_title(\"www.verdolina.example Вердолина\")"), std::string::npos);
    EXPECT_NE(protocol.find(".set_app_id(\"example.verdolina.tralmira\")"), std::string::npos);
    EXPECT_NE(protocol.find(".set_min_size(493, 395)"), std::string::npos);
    EXPECT_NE(protocol.find(".set_max_size(493, 395)"), std::string::npos);

    // Asked to end as a session ends it, it ends by that signal, as a Qt
    // program does: neither hanging nor crashing on the way.
    program->terminate();
    program->waitForExit(10s);
    EXPECT_EQ(program->ending(), "was ended by signal " + std::to_string(SIGTERM) + " ("
                                     + strsignal(SIGTERM) + ")")
        << said();
}

namespace {

// The window's whole surface, Qt's title bar and borders included, as the
// program last told the compositor (xdg_surface.set_window_geometry); none
// before it has.
std::optional<X11Session::Rect> toldWindowGeometry(const std::string &log)
{
    // Read without std::regex, which GCC's sanitizer build warns of here.
    const std::string request = ".set_window_geometry(";
    std::optional<X11Session::Rect> last;
    for (std::size_t at = log.find(request); at != std::string::npos;
         at = log.find(request, at + 1)) {
        X11Session::Rect told;
        if (std::sscanf(log.c_str() + at + request.size(), "%d, %d, %d, %d)", &told.x, &told.y,
                        &told.width, &told.height)
            == 4)
            last = told;
    }
    return last;
}

} // namespace

TEST_F(WaylandSession, BesideTheShellsPanelTheWholeWindowFitsTheOutput)
{
    // 1024 × 768 device pixels at 2: 512 × 384 logical. weston's desktop
    // shell keeps 32 of them along the top for its panel, and tells no
    // client so.
    constexpr int outputWidth = 512, outputHeight = 384, panel = 32;
    start(WestonServer::XWayland::Off, outputWidth, outputHeight, 2);
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(waitUntil([&] { return logged(said(), ".attach(wl_buffer@"); }, 20s))
        << said();
    const auto window = toldWindowGeometry(said());
    ASSERT_TRUE(window) << "the program told the compositor no window geometry "
                           "(xdg_surface.set_window_geometry) in this libwayland's words:\n"
                        << said();
    EXPECT_LE(window->width, outputWidth);
    EXPECT_LE(window->height + panel, outputHeight)
        << "the window's " << window->height << " pixels beside the panel's " << panel;
    // Still as large as the room lets it be.
    EXPECT_GE(window->height + panel, outputHeight - 2);
    EXPECT_TRUE(program->running()) << said();
}

TEST_F(WaylandSession, ThroughXWaylandBesideTheShellsPanelTheWholeFrameFitsTheOutput)
{
    // As above; weston's window manager frames an X window with a title bar
    // of 27 pixels and borders of 6, and tells neither that nor its panel
    // (no _NET_FRAME_EXTENTS, no _NET_WORKAREA). The X screen is the
    // output's logical size.
    constexpr int outputWidth = 512, outputHeight = 384, panel = 32;
    constexpr int titleBar = 27, border = 6;
    start(WestonServer::XWayland::On, outputWidth, outputHeight, 2);
    if (HasFatalFailure() || IsSkipped())
        return;
    X11Session x11(compositor->x11Display());
    ASSERT_TRUE(x11.connected());
    const auto window = x11.waitForWindow(program->id(), 20s);
    ASSERT_TRUE(window) << said();
    ASSERT_EQ(x11.screenSize().width, outputWidth) << "XWayland's screen is not the output's size";
    ASSERT_TRUE(x11.cardinals(x11.root(), "_NET_WORKAREA", "CARDINAL").empty())
        << "weston's window manager tells its work area now; the test's panel is not needed";
    // The client's place once weston has put its frame around it.
    X11Session::Rect client;
    ASSERT_TRUE(waitUntil(
        [&] {
            client = x11.geometry(*window);
            return client.y > 0;
        },
        10s))
        << "weston put no frame around the window";
    // The title bar below the panel, the window's own pixels on the output;
    // of the frame's borders weston's placement may leave one pixel out.
    EXPECT_GE(client.y - titleBar, panel) << "the title bar under the panel";
    EXPECT_LE(client.y + client.height, outputHeight)
        << "the window's bottom below the output: " << client.height << " pixels at "
        << client.y;
    EXPECT_GE(client.x - border, 0);
    EXPECT_LE(client.x + client.width + border, outputWidth);
    // Still as large as the room lets it be.
    EXPECT_GE(client.height + panel + titleBar + border, outputHeight - 2);
}

TEST_F(WaylandSession, BesideXWaylandTheWindowIsShownAsDesigned)
{
    start(WestonServer::XWayland::On);
    if (HasFatalFailure() || IsSkipped())
        return;
    X11Session x11(compositor->x11Display());
    ASSERT_TRUE(x11.connected());
    const auto window = x11.waitForWindow(program->id(), 20s);
    ASSERT_TRUE(window) << said();

    // Through XWayland, not beside it.
    EXPECT_FALSE(logged(said(), registryRequest)) << said();

    EXPECT_EQ(x11.title(*window), "www.verdolina.example Вердолина");
    const auto limits = x11.sizeLimits(*window);
    ASSERT_TRUE(limits);
    EXPECT_EQ(limits->minWidth, 493);
    EXPECT_EQ(limits->minHeight, 395);
    EXPECT_EQ(limits->maxWidth, 493);
    EXPECT_EQ(limits->maxHeight, 395);

    // A close box only: the window can be closed and moved, not minimized
    // or maximized.
    const auto functions = x11.allowedFunctions(*window);
    ASSERT_TRUE(functions);
    constexpr long minimize = 8, maximize = 16, close = 32;
    EXPECT_TRUE(*functions & close);
    EXPECT_FALSE(*functions & (minimize | maximize));

    // Asked for in the middle of the screen.
    const auto place = x11.requestedGeometry(*window);
    ASSERT_TRUE(place);
    const X11Session::Rect screen = x11.screenSize();
    EXPECT_NEAR(place->x + 493 / 2, screen.width / 2, 2);
    EXPECT_NEAR(place->y + 395 / 2, screen.height / 2, 2);

    EXPECT_TRUE(waitUntil([&] { return x11.screenshot(*window).at(60, 10) == WindowPlaces::labelColour; }, 10s));

    EXPECT_EQ(closedWithStatusZero(x11, *window, *program), "") << said();
}

namespace {

// The window's client area in a photograph of the output: where its own
// colour is, which nothing else on weston's desktop has.
X11Session::Rect clientAreaIn(const X11Session::Image &shot)
{
    int left = shot.width, top = shot.height, right = -1, bottom = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) == WindowPlaces::windowColour) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The window alone, once the compositor shows it holding still; no pixels
// where it does not within the time.
X11Session::Image stillWindow(const WestonServer &compositor)
{
    X11Session::Image last;
    const bool still = waitUntil(
        [&] {
            const X11Session::Image shot = compositor.screenshot();
            const X11Session::Rect area = clientAreaIn(shot);
            X11Session::Image window{area.width, area.height, {}};
            for (int y = area.y; y < area.y + area.height; ++y)
                for (int x = area.x; x < area.x + area.width; ++x)
                    window.pixels.push_back(shot.at(x, y));
            const bool same = !window.pixels.empty() && window.width == last.width
                              && window.pixels == last.pixels;
            last = std::move(window);
            return same;
        },
        10s);
    return still ? last : X11Session::Image{};
}

// The window's pixels but those of the given places, in logical pixels of
// the design: of each, those wholly inside it are left out.
X11Session::Image without(X11Session::Image window, const std::vector<X11Session::Rect> &places)
{
    const double across = static_cast<double>(window.width) / WindowPlaces::designedWidth;
    const double down = static_cast<double>(window.height) / WindowPlaces::designedHeight;
    for (const X11Session::Rect &place : places) {
        const int left = static_cast<int>(std::ceil(place.x * across));
        const int right = static_cast<int>(std::floor((place.x + place.width) * across));
        const int top = static_cast<int>(std::ceil(place.y * down));
        const int bottom = static_cast<int>(std::floor((place.y + place.height) * down));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                window.pixels.at(static_cast<std::size_t>(y) * window.width + x) = 0;
    }
    return window;
}

// Where two pictures of the same size differ, for a test's message: the
// rows and the columns in device pixels, each run of them as "first-last".
std::string whereTheyDiffer(const X11Session::Image &one, const X11Session::Image &other)
{
    const auto runs = [](int count, const auto &differs) {
        std::string said;
        for (int at = 0; at < count; ++at) {
            if (!differs(at))
                continue;
            const int first = at;
            while (at + 1 < count && differs(at + 1))
                ++at;
            said += (said.empty() ? "" : " ") + std::to_string(first)
                    + (at > first ? "-" + std::to_string(at) : "");
        }
        return said;
    };
    return "rows " + runs(one.height, [&](int y) {
               return one.differences(other, {0, y, one.width, 1}) > 0;
           }) + "; columns " + runs(one.width, [&](int x) {
               return one.differences(other, {x, 0, 1, one.height}) > 0;
           });
}

// A road, chosen by its number or by its section.
struct Choice
{
    int row;
    bool bySection;
};

} // namespace

// Fitted to an output too small for it, the window is shown at a ratio of
// device pixels to a logical pixel that is not whole: 1024 × 768 device
// pixels at 2, less the panel and Qt's title bar. A choice repaints only the
// buttons whose captions turn bold or plain and the description box; after
// several, the window is as the program's first, whole drawing of it but for
// the last choice's own two buttons and the box.
TEST_F(WaylandSession, AfterChoicesAtAFittedScaleTheWindowIsAsDrawnWhole)
{
    AccessibilityBus &bus = AccessibilityBus::instance();
    ASSERT_EQ(bus.failure(), "");
    // The headless compositor has no pointer or keyboard: the buttons are
    // chosen as a screen reader's user chooses them.
    start(WestonServer::XWayland::Off, 512, 384, 2,
          {"DBUS_SESSION_BUS_ADDRESS=" + bus.sessionAddress(),
           "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    if (HasFatalFailure() || IsSkipped())
        return;
    const Accessible application = bus.application(program->id(), 20s);
    ASSERT_TRUE(application) << "the program is not on the accessibility bus:\n" << said();
    const Accessible box = findIn(application.get(), ATSPI_ROLE_TEXT);
    ASSERT_TRUE(box);
    const X11Session::Image first = stillWindow(*compositor);
    ASSERT_FALSE(first.pixels.empty()) << "the window could not be photographed";
    EXPECT_LT(first.height, 2 * WindowPlaces::designedHeight) << "the window is not fitted";

    const DesignTexts &texts = designTexts();
    const std::vector<Choice> choices{{6, false}, {4, true}, {0, false}, {8, true}, {2, false}};
    for (const Choice &choice : choices) {
        const DesignTexts::Road &road = texts.roads.at(static_cast<std::size_t>(choice.row));
        SCOPED_TRACE(road.number);
        const Accessible button = findIn(application.get(), ATSPI_ROLE_RADIO_BUTTON,
                                         choice.bySection ? road.section : road.number);
        ASSERT_TRUE(button);
        AtspiAction *action = atspi_accessible_get_action_iface(button.get());
        ASSERT_TRUE(action);
        atspi_action_do_action(action, 0, nullptr);
        g_object_unref(action);
        const std::string header = texts.headerBefore + road.number + texts.headerAfter;
        ASSERT_TRUE(waitUntil([&] { return textOf(box.get()).starts_with(header); }, 10s))
            << textOf(box.get());
    }
    const X11Session::Image after = stillWindow(*compositor);
    ASSERT_EQ(after.width, first.width);
    ASSERT_EQ(after.height, first.height);

    const DesignTexts::Road &last = texts.roads.at(static_cast<std::size_t>(choices.back().row));
    const std::vector<X11Session::Rect> chosen{WindowPlaces::roadButton(last.roadSlot),
                                               WindowPlaces::sectionButton(last.sectionSlot),
                                               WindowPlaces::descriptionBox};
    const X11Session::Image unchosen = without(after, chosen);
    const X11Session::Image asFirst = without(first, chosen);
    EXPECT_EQ(unchosen.differences(asFirst, {0, 0, first.width, first.height}), 0)
        << "in the window of " << first.width << " x " << first.height << " device pixels, "
        << whereTheyDiffer(unchosen, asFirst);
}
