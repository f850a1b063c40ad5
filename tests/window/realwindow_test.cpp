// The built program as a user meets it: its own process on a real X server,
// seen and driven from outside through the X protocol.

#include "childprocess.h"
#include "x11session.h"
#include "xvfbserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t windowColour = 0xC0C0FF;
constexpr std::uint32_t labelColour = 0xFFC080;
constexpr std::uint32_t roadFrameColour = 0xFFC080;
constexpr std::uint32_t roadButtonColour = 0xC04000;
constexpr std::uint32_t sectionFrameColour = 0x80FF80;
constexpr std::uint32_t sectionButtonColour = 0x00FF00;

// Places of the window in logical pixels, as it is designed at 96 dots per inch.
constexpr X11Session::Rect descriptionBox{8, 264, 473, 121};
X11Session::Rect roadButton(int slot) { return {24, 32 + 20 * slot, 73, 20}; }
X11Session::Rect sectionButton(int slot) { return {120, 32 + 20 * slot, 353, 20}; }

template<typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

class RealWindow : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        scale = GetParam();
        server = std::make_unique<XvfbServer>(1024 * scale, 768 * scale);
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";

        char folder[] = "/tmp/tralmira-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        runtimeDir = folder;
        program = std::make_unique<ChildProcess>(
            TRALMIRA_PROGRAM,
            std::vector<std::string>{"DISPLAY=" + server->display(), "QT_QPA_PLATFORM=xcb",
                                     "QT_SCALE_FACTOR=" + std::to_string(scale),
                                     "XDG_RUNTIME_DIR=" + runtimeDir.string()},
            (runtimeDir / "errors").string());
        ASSERT_TRUE(program->started());

        x11 = std::make_unique<X11Session>(server->display());
        ASSERT_TRUE(x11->connected());
        const auto found = x11->waitForWindow(program->id(), 20s);
        ASSERT_TRUE(found) << "the program showed no window";
        window = *found;
        ASSERT_TRUE(waitUntil([&] { return pixel(x11->screenshot(window), 60, 10) == labelColour; },
                              10s))
            << "the window was never painted";
    }

    void TearDown() override
    {
        program.reset();
        x11.reset();
        server.reset();
        std::filesystem::remove_all(runtimeDir);
    }

    // The colour in the middle of a logical pixel.
    std::uint32_t pixel(const X11Session::Image &image, int x, int y) const
    {
        return image.at(x * scale + scale / 2, y * scale + scale / 2);
    }

    X11Session::Rect device(const X11Session::Rect &logical) const
    {
        return {logical.x * scale, logical.y * scale, logical.width * scale,
                logical.height * scale};
    }

    void clickAt(const X11Session::Rect &logical) const
    {
        const X11Session::Rect onScreen = x11->geometry(window);
        const X11Session::Rect area = device(logical);
        x11->click(onScreen.x + area.x + area.width / 2, onScreen.y + area.y + area.height / 2);
    }

    // Waits until the area shows something else than it did.
    bool changes(const X11Session::Image &before, const X11Session::Rect &logical) const
    {
        return waitUntil(
            [&] { return x11->screenshot(window).differences(before, device(logical)) > 0; }, 5s);
    }

    std::string errors() const
    {
        std::ifstream in(runtimeDir / "errors");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int scale = 1;
    std::filesystem::path runtimeDir;
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<ChildProcess> program;
    std::unique_ptr<X11Session> x11;
    X11Session::Window window = 0;
};

} // namespace

TEST_P(RealWindow, HasItsTitleAndFixedSizeCentredOnTheScreen)
{
    EXPECT_EQ(x11->title(window), "www.verdolina.example Вердолина");
    const auto limits = x11->sizeLimits(window);
    ASSERT_TRUE(limits) << "no minimum and maximum size hints";
    EXPECT_EQ(limits->minWidth, 493 * scale);
    EXPECT_EQ(limits->minHeight, 395 * scale);
    EXPECT_EQ(limits->maxWidth, 493 * scale);
    EXPECT_EQ(limits->maxHeight, 395 * scale);

    const X11Session::Rect onScreen = x11->geometry(window);
    const X11Session::Rect screen = x11->screenSize();
    EXPECT_EQ(onScreen.width, 493 * scale);
    EXPECT_EQ(onScreen.height, 395 * scale);
    EXPECT_NEAR(onScreen.x + onScreen.width / 2, screen.width / 2, scale + 1);
    EXPECT_NEAR(onScreen.y + onScreen.height / 2, screen.height / 2, scale + 1);
}

TEST_P(RealWindow, ShowsTheColoursOfEachRegion)
{
    const X11Session::Image shot = x11->screenshot(window);
    const struct
    {
        int x, y;
        std::uint32_t colour;
    } samples[] = {
        {3, 3, windowColour},         {250, 28, windowColour},
        {60, 10, labelColour},        {420, 10, labelColour},
        {12, 45, roadFrameColour},    {70, 70, roadButtonColour},
        {70, 225, roadButtonColour},  {420, 45, sectionFrameColour},
        {455, 66, sectionButtonColour}, {450, 225, sectionButtonColour},
    };
    for (const auto &sample : samples)
        EXPECT_EQ(pixel(shot, sample.x, sample.y), sample.colour)
            << std::hex << "at " << std::dec << sample.x << "," << sample.y;
}

TEST_P(RealWindow, PointerClicksInBothGroupsChangeTheScreen)
{
    X11Session::Image before = x11->screenshot(window);
    clickAt(roadButton(4)); // E79, row 3, whose section stands in slot 3
    EXPECT_TRUE(changes(before, descriptionBox));
    EXPECT_TRUE(changes(before, sectionButton(3)));
    EXPECT_TRUE(changes(before, roadButton(4)));

    before = x11->screenshot(window);
    clickAt(sectionButton(7)); // София-Кюстендил-Куманово, row 8: E871 in slot 9
    EXPECT_TRUE(changes(before, descriptionBox));
    EXPECT_TRUE(changes(before, roadButton(9)));
    EXPECT_TRUE(changes(before, roadButton(4)));
    EXPECT_TRUE(changes(before, sectionButton(3)));
}

TEST_P(RealWindow, CloseRequestEndsTheProgramWithStatusZero)
{
    clickAt(roadButton(1));
    x11->requestClose(window);
    const auto status = program->waitForExit(10s);
    ASSERT_TRUE(status) << "the program did not end by itself:\n" << errors();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, RealWindow, ::testing::Values(1, 2),
                         [](const auto &info) { return "x" + std::to_string(info.param); });
