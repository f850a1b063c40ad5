// The built program under a limit of its address space (ulimit -v), as
// kiosks and thin clients set one: where Qt can make no more threads, the
// window still paints, answers a choice and closes with status 0. Qt's
// raster painter would hand a group's border to threads that were never
// made and wait for them for good. The limits run in steps smaller than the
// eight megabytes a thread's stack takes, across the range in which a bare
// Qt window starts, so that one of them falls between the threads the
// program needs and the one it would have drawn with.

#include "runningprogram.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;
using namespace WindowPlaces;

class MemoryLimit : public ::testing::TestWithParam<int>
{
};

TEST_P(MemoryLimit, TheWindowPaintsWorksAndCloses)
{
    const long long bytes = static_cast<long long>(GetParam()) * 1024 * 1024;
    RunningProgram program({TRALMIRA_PRLIMIT, "--as=" + std::to_string(bytes), TRALMIRA_PROGRAM},
                           1, 20s);
    ASSERT_EQ(program.failure(), "");

    const X11Session::Image before = program.screenshot();
    program.clickAt(roadButton(4));
    EXPECT_TRUE(program.changes(before, descriptionBox, 10s)) << "the choice showed nothing";

    EXPECT_EQ(closedWithStatusZero(program.x11(), program.window(), program.process()), "")
        << program.errors();
}

// In megabytes.
INSTANTIATE_TEST_SUITE_P(Limits, MemoryLimit, ::testing::Range(150, 401, 6),
                         [](const auto &info) { return std::to_string(info.param) + "MB"; });
