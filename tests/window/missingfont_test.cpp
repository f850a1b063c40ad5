// The built program on a machine whose only fonts are DejaVu
// (FontConfiguration::dejaVuOnly()), against the same program where the
// Debian package's fonts are installed, as every RunningProgram has them.

#include "fontconfiguration.h"
#include "runningprogram.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace WindowPlaces;

namespace {

// The window at start, with the task statement, and after choosing the
// longest section (row 6, section slot 5), bold in both groups.
struct Shots
{
    X11Session::Image start;
    X11Session::Image chosen;
};

Shots photograph(RunningProgram &program)
{
    Shots shots;
    shots.start = program.screenshot();
    program.clickAt(sectionButton(5));
    program.changes(shots.start, descriptionBox, 5s);
    std::this_thread::sleep_for(200ms); // the pressed look fades
    shots.chosen = program.screenshot();
    return shots;
}

// The description box's text starts right of the cursor, which blinks.
constexpr X11Session::Rect descriptionText{descriptionBox.x + 12, descriptionBox.y + 2,
                                           descriptionBox.width - 32, descriptionBox.height - 4};

auto readPixel(const RunningProgram &program)
{
    return [&program](const X11Session::Image &image, int x, int y) {
        return program.pixel(image, x, y);
    };
}

class MissingFonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fonts.available()) << "DejaVu is not installed: " << fonts.missing();
        RunningProgram packaged({TRALMIRA_PROGRAM}, 1, 20s);
        ASSERT_EQ(packaged.failure(), "");
        withPackagedFonts = photograph(packaged);
    }

    int differences(const X11Session::Image &one, const X11Session::Image &other) const
    {
        int count = 0;
        for (const X11Session::Rect &area :
             {X11Session::Rect{0, 0, 493, 262}, descriptionText})
            count += one.differences(other, area);
        return count;
    }

    FontConfiguration fonts{FontConfiguration::dejaVuOnly()};
    Shots withPackagedFonts;
};

} // namespace

TEST_F(MissingFonts, ProgramUsesItsOwnSerifAndLooksAsWithThePackagedFonts)
{
    RunningProgram program({TRALMIRA_PROGRAM}, 1, 20s, {fonts.environment()});
    ASSERT_EQ(program.failure(), "");
    const Shots shots = photograph(program);
    // The same face at the same size draws the same pixels: the task
    // statement broken where its lines break, every caption where it was.
    EXPECT_EQ(differences(shots.start, withPackagedFonts.start), 0);
    EXPECT_EQ(differences(shots.chosen, withPackagedFonts.chosen), 0);
    EXPECT_EQ(cutCaptions(shots.chosen, readPixel(program)), std::vector<std::string>{});
    EXPECT_EQ(program.errors(), "");
}

// Without the font that comes with it, or Debian's fonts-liberation2 folder
// where it looks for one (XDG_DATA_DIRS), the program would get DejaVu
// Serif: this is what the test above guards against.
TEST_F(MissingFonts, WithoutItsOwnSerifTheCaptionsWouldBeCut)
{
    const std::filesystem::path alone = fonts.path() / "tralmira";
    std::filesystem::copy_file(TRALMIRA_PROGRAM, alone);
    RunningProgram program({alone.string()}, 1, 20s,
                           {fonts.environment(), "XDG_DATA_DIRS=" + fonts.path().string()});
    ASSERT_EQ(program.failure(), "");
    const Shots shots = photograph(program);
    EXPECT_GT(differences(shots.start, withPackagedFonts.start), 0);
    EXPECT_NE(cutCaptions(shots.chosen, readPixel(program)), std::vector<std::string>{});
}
