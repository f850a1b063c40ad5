// The built program under a limit of its address space (ulimit -v), as
// kiosks and thin clients set one: where Qt can make no more threads, the
// window still paints, answers a choice and closes with status 0. The limits
// are those at which a guard of MemoryLimits was seen to be needed, in
// megabyte steps, as the faults come and go from one megabyte to the next
// and from run to run:
// - 138 to 156: without the drawing thread made up front, Qt 6.4's raster
//   painter hands a group's border to a thread that could not be made and
//   waits for it for good (seen at 140 and 144 in every run);
// - 225 to 231 and 291 to 295: without one allocation arena, the 64 MB
//   that glibc reserves for each thread's arena leave no room for the image
//   Qt shares with the X server ("failed to mmap segment from X server"),
//   and the window is never painted (seen at 227, 229 and 293 in every run).

#include "runningprogram.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

namespace {

// In megabytes.
std::vector<int> limits()
{
    std::vector<int> megabytes;
    for (const auto &[from, to] : {std::pair{138, 156}, {225, 231}, {291, 295}})
        for (int each = from; each <= to; ++each)
            megabytes.push_back(each);
    return megabytes;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Limits, MemoryLimit, ::testing::ValuesIn(limits()),
                         [](const auto &info) { return std::to_string(info.param) + "MB"; });
