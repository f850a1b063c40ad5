// The built program on screens of several sizes and scales: where the window
// at the platform's scale fits the screen, it is as designed, centred; where
// it would not, it is shown whole at the largest scale at which it fits, its
// proportions kept, never at negative coordinates.

#include "runningprogram.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

#include <cmath>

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

constexpr int designedWidth = 493;
constexpr int designedHeight = 395;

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
