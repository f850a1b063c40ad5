// The built program as a user meets it: its own process on a real X server,
// seen and driven from outside through the X protocol.

#include "runningprogram.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using namespace WindowPlaces;

namespace {


// Each test runs once per scale, and each run starts a program of its own, so no choice made in
// one test is seen by another.
class RealWindow : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // The test's parameter is passed on as the program's scale. If the start fails, the
        // assertion below ends SetUp, and GoogleTest then skips the test body, which may therefore
        // use the pointer unchecked.
        program = std::make_unique<RunningProgram>(std::vector<std::string>{TRALMIRA_PROGRAM},
                                                   GetParam(), 20s);
        ASSERT_EQ(program->failure(), "");
        scale = GetParam();
    }

    // The rectangle is given in unscaled window coordinates, the same for both scales.
    bool changes(const X11Session::Image &before, const X11Session::Rect &logical) const
    {
        return program->changes(before, logical, 5s);
    }

    int scale = 1;
    std::unique_ptr<RunningProgram> program;
};

} // namespace

TEST_P(RealWindow, HasItsTitleFixedSizeAndCloseBoxCentredOnTheScreen)
{
    EXPECT_EQ(program->x11().title(program->window()), "www.verdolina.example Вердолина");
    const auto limits = program->x11().sizeLimits(program->window());
    ASSERT_TRUE(limits) << "no minimum and maximum size hints";
    // Equal minimum and maximum hints are what fix the size: 986 by 790 pixels at scale 2.
    EXPECT_EQ(limits->minWidth, 493 * scale);
    EXPECT_EQ(limits->minHeight, 395 * scale);
    EXPECT_EQ(limits->maxWidth, 493 * scale);
    EXPECT_EQ(limits->maxHeight, 395 * scale);

    // A close box only: the window can be closed and moved, not minimized
    // or maximized.
    const auto functions = program->x11().allowedFunctions(program->window());
    ASSERT_TRUE(functions) << "no window functions named";
    // These are bits of the functions field in the Motif window hints.
    constexpr long minimize = 8, maximize = 16, close = 32;
    EXPECT_TRUE(*functions & close);
    EXPECT_FALSE(*functions & (minimize | maximize));

    const X11Session::Rect onScreen = program->x11().geometry(program->window());
    const X11Session::Rect screen = program->x11().screenSize();
    EXPECT_EQ(onScreen.width, 493 * scale);
    EXPECT_EQ(onScreen.height, 395 * scale);
    // Integer halving loses up to a pixel on each side, hence the tolerance: 2 pixels at scale 1,
    // 3 at scale 2.
    EXPECT_NEAR(onScreen.x + onScreen.width / 2, screen.width / 2, scale + 1);
    EXPECT_NEAR(onScreen.y + onScreen.height / 2, screen.height / 2, scale + 1);
}

TEST_P(RealWindow, ShowsTheColoursOfEachRegion)
{
    const X11Session::Image shot = program->screenshot();
    for (const ColourSample &sample : colourSamples)
        EXPECT_EQ(program->pixel(shot, sample.x, sample.y), sample.colour)
            << std::hex << "at " << std::dec << sample.x << "," << sample.y;
}

TEST_P(RealWindow, PointerClicksInBothGroupsChangeTheScreen)
{
    X11Session::Image before = program->screenshot();
    program->clickAt(roadButton(4)); // E79, row 3, whose section stands in slot 3
    EXPECT_TRUE(changes(before, descriptionBox));
    EXPECT_TRUE(changes(before, sectionButton(3)));
    EXPECT_TRUE(changes(before, roadButton(4)));

    // A new reference picture is needed here: against the first one, the marks left by the E79
    // click would already count as changes.
    before = program->screenshot();
    program->clickAt(sectionButton(7)); // София-Кюстендил-Куманово, row 8: E871 in slot 9
    EXPECT_TRUE(changes(before, descriptionBox));
    EXPECT_TRUE(changes(before, roadButton(9)));
    // The pair chosen before must lose its marks in both groups, so these two places change as
    // well.
    EXPECT_TRUE(changes(before, roadButton(4)));
    EXPECT_TRUE(changes(before, sectionButton(3)));
}

TEST_P(RealWindow, CloseRequestEndsTheProgramWithStatusZero)
{
    // A row is chosen first, so that the program is closed from a changed state and not from its
    // start.
    program->clickAt(roadButton(1));
    EXPECT_EQ(closedWithStatusZero(program->x11(), program->window(), program->process()), "");
    EXPECT_EQ(program->errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, RealWindow, ::testing::Values(1, 2),
                         [](const auto &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names; the scales give x1 and x2.
                             std::string name = "x";
                             name += std::to_string(info.param);
                             return name;
                         });
