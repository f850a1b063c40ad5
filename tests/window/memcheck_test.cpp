// The built program under Valgrind's memcheck on a real X server: started,
// given a few choices in both groups, closed from outside. Memcheck must find
// no invalid access and no definite or indirect leak.

#include "runningprogram.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace WindowPlaces;

TEST(Memcheck, StartChoicesAndCloseAreClean)
{
    RunningProgram program({TRALMIRA_VALGRIND, "--error-exitcode=99", "--leak-check=full",
                            "--show-leak-kinds=definite,indirect",
                            "--errors-for-leak-kinds=definite,indirect", "--num-callers=40",
                            "--suppressions=" TRALMIRA_SUPPRESSIONS, TRALMIRA_PROGRAM},
                           1, 120s);
    ASSERT_EQ(program.failure(), "");

    const X11Session::Rect choices[] = {roadButton(1), sectionButton(1), roadButton(9),
                                        sectionButton(5), roadButton(4), sectionButton(7)};
    for (const X11Session::Rect &choice : choices) {
        const X11Session::Image before = program.screenshot();
        program.clickAt(choice);
        ASSERT_TRUE(program.changes(before, descriptionBox, 60s)) << program.errors();
    }

    EXPECT_EQ(closedWithStatusZero(program.x11(), program.window(), program.process(), 180s), "")
        << program.errors();
}
