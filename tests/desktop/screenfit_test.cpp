// The built program on screens of several sizes and scales: where the window
// at the platform's scale fits the screen, it is as designed, centred; where
// it would not, it is shown whole at the largest scale at which it fits, its
// proportions kept, never at negative coordinates.

#include "runningprogram.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace WindowPlaces;

namespace {

struct Screen
{
    const char *what;
    ScreenSize size;
    double scale;
    bool fitsAsDesigned;
};

class ScreenFit : public ::testing::TestWithParam<Screen>
{
};

} // namespace

TEST_P(ScreenFit, TheWholeWindowIsOnTheScreen)
{
    const Screen &screen = GetParam();
    RunningProgram program({TRALMIRA_PROGRAM}, screen.scale, 20s, {}, screen.size);
    ASSERT_EQ(program.failure(), "");
    const X11Session::Rect onScreen = program.x11().geometry(program.window());

    EXPECT_GE(onScreen.x, 0);
    EXPECT_GE(onScreen.y, 0);
    EXPECT_LE(onScreen.x + onScreen.width, screen.size.width);
    EXPECT_LE(onScreen.y + onScreen.height, screen.size.height);
    EXPECT_NEAR(onScreen.x + onScreen.width / 2, screen.size.width / 2, screen.scale + 1);
    EXPECT_NEAR(onScreen.y + onScreen.height / 2, screen.size.height / 2, screen.scale + 1);
    const auto limits = program.x11().sizeLimits(program.window());
    ASSERT_TRUE(limits) << "no minimum and maximum size hints";
    EXPECT_EQ(limits->minWidth, onScreen.width);
    EXPECT_EQ(limits->maxHeight, onScreen.height);

    // The device pixels of a logical pixel of the design, as shown.
    double shown = screen.scale;
    if (screen.fitsAsDesigned) {
        EXPECT_EQ(onScreen.width, std::lround(designedWidth * screen.scale));
        EXPECT_EQ(onScreen.height, std::lround(designedHeight * screen.scale));
    } else {
        shown = static_cast<double>(onScreen.height) / designedHeight;
        EXPECT_LT(shown, screen.scale);
        // As large as the screen lets it be, in one direction or the other.
        EXPECT_TRUE(onScreen.width >= screen.size.width - 2
                    || onScreen.height >= screen.size.height - 2)
            << onScreen.width << " x " << onScreen.height;
        EXPECT_NEAR(static_cast<double>(onScreen.width) / onScreen.height,
                    static_cast<double>(designedWidth) / designedHeight, 0.01);
    }
    // Every region in its colour where the design puts it, however shrunk.
    const X11Session::Image shot = program.screenshot();
    ASSERT_FALSE(shot.pixels.empty()) << "the window could not be photographed";
    for (const ColourSample &sample : colourSamples)
        EXPECT_EQ(shot.at(static_cast<int>((sample.x + 0.5) * shown),
                          static_cast<int>((sample.y + 0.5) * shown)),
                  sample.colour)
            << std::hex << "at " << std::dec << sample.x << "," << sample.y;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFit,
    ::testing::Values(Screen{"small_at_2", {1024, 768}, 2, false},
                      Screen{"smaller_at_2", {640, 480}, 2, false},
                      Screen{"full_hd_at_3", {1920, 1080}, 3, false},
                      Screen{"full_hd_at_1", {1920, 1080}, 1, true},
                      Screen{"full_hd_at_1_5", {1920, 1080}, 1.5, true},
                      Screen{"full_hd_at_2", {1920, 1080}, 2, true}),
    [](const auto &info) { return std::string(info.param.what); });

// Screens on which the window is shown below a device pixel to a logical
// pixel of the design: every row whole, its circle and its caption, the
// bold one included, and the text box's scroll bar drawn.
class ShrunkWindow : public ::testing::TestWithParam<Screen>
{
};

namespace {

constexpr std::uint32_t white = 0xFFFFFF;
// The section whose bold caption runs closest to its strip's end
// (Русе-Велико Търново-Стара Загора-Хасково).
constexpr int longestSectionSlot = 5;

// How many of a strip's rows show the radio circle's white, and how far
// its middle is from the strip's middle, in device pixels.
struct Circle
{
    int rows = 0;
    int offCentre = 0;
};

Circle circleIn(const X11Session::Image &shot, const X11Session::Rect &strip)
{
    int first = -1;
    int last = -1;
    int rows = 0;
    for (int y = strip.y; y < strip.y + strip.height; ++y) {
        bool whiteSeen = false;
        for (int x = strip.x; x < strip.x + strip.height; ++x)
            whiteSeen = whiteSeen || shot.at(x, y) == white;
        if (whiteSeen) {
            rows += 1;
            first = first < 0 ? y : first;
            last = y;
        }
    }
    const int centreOffset = std::abs((first + last) - (2 * strip.y + strip.height - 1)) / 2;
    return {rows, rows == 0 ? strip.height : centreOffset};
}

} // namespace

TEST_P(ShrunkWindow, EveryRowCaptionAndTheScrollBarAreWhole)
{
    const Screen &screen = GetParam();
    RunningProgram program({TRALMIRA_PROGRAM}, screen.scale, 20s, {}, screen.size);
    ASSERT_EQ(program.failure(), "");
    const X11Session::Rect onScreen = program.x11().geometry(program.window());
    const double shown = static_cast<double>(onScreen.height) / designedHeight;
    if (!screen.fitsAsDesigned) {
        EXPECT_LT(shown, 1.0);
    }
    const auto device = [shown](const X11Session::Rect &logical) {
        const auto at = [shown](int position) { return static_cast<int>(std::lround(position * shown)); };
        return X11Session::Rect{at(logical.x), at(logical.y), at(logical.x + logical.width) - at(logical.x),
                                at(logical.y + logical.height) - at(logical.y)};
    };

    // The longest caption bold, as a choice makes it.
    const X11Session::Image before = program.screenshot();
    ASSERT_FALSE(before.pixels.empty()) << "the window could not be photographed";
    const X11Session::Rect longest = device(sectionButton(longestSectionSlot));
    program.x11().click(onScreen.x + longest.x + longest.width / 2,
                        onScreen.y + longest.y + longest.height / 2);
    ASSERT_TRUE(waitUntil([&] { return program.screenshot().differences(before, longest) > 0; }, 10s))
        << "the choice changed nothing on the screen";
    // The description box changes too; it is read once it holds still.
    X11Session::Image shot = program.screenshot();
    ASSERT_TRUE(waitUntil(
        [&] {
            const X11Session::Image again = program.screenshot();
            const bool still = again.differences(shot, {0, 0, onScreen.width, onScreen.height}) == 0;
            shot = again;
            return still;
        },
        10s));

    const auto logicalPixel = [shown](const X11Session::Image &image, int x, int y) {
        return image.at(static_cast<int>((x + 0.5) * shown), static_cast<int>((y + 0.5) * shown));
    };
    EXPECT_EQ(cutCaptions(shot, logicalPixel), std::vector<std::string>{});
    // Each circle, none chosen yet, as tall as the top one and in the
    // middle of its row: a row cut at its bottom loses the circle's lower
    // part.
    const Circle top = circleIn(before, device(roadButton(1)));
    EXPECT_GE(top.rows, static_cast<int>(10 * shown)) << "no radio circle in the top row";
    for (int slot = 1; slot <= 9; ++slot)
        for (const X11Session::Rect &button : {roadButton(slot), sectionButton(slot)}) {
            const Circle circle = circleIn(before, device(button));
            EXPECT_EQ(circle.rows, top.rows) << "the circle at " << button.x << "," << button.y;
            EXPECT_LE(circle.offCentre, 1) << "the circle at " << button.x << "," << button.y;
        }
    // The scroll bar: the box's last columns but its frame, down all the
    // box but its arrows, drawn in something else than the box's white.
    const X11Session::Rect bar = device({descriptionBox.x + descriptionBox.width - 10,
                                         descriptionBox.y + 20, 6, descriptionBox.height - 40});
    int whiteColumns = 0;
    for (int x = bar.x; x < bar.x + bar.width; ++x) {
        bool whiteDown = true;
        for (int y = bar.y; y < bar.y + bar.height; ++y)
            whiteDown = whiteDown && shot.at(x, y) == white;
        whiteColumns += whiteDown ? 1 : 0;
    }
    EXPECT_EQ(whiteColumns, 0) << "no scroll bar beside the box's lines";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShrunkWindow,
    ::testing::Values(Screen{"tiny_at_1", {512, 384}, 1, false},
                      Screen{"tinier_at_1", {440, 352}, 1, false},
                      Screen{"tiny_at_1_5", {512, 384}, 1.5, false},
                      Screen{"full_hd_at_1", {1920, 1080}, 1, true}),
    [](const auto &info) { return std::string(info.param.what); });
