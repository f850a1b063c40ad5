// The built program framed by Debian's openbox, with and without a panel
// along the top (a dock window with a strut): the whole frame, title bar and
// close box included, inside the work area and centred there; where the
// design fits with its frame, the window exactly as designed; where not, at
// the largest scale at which the frame fits, its proportions kept.

#include "furnisheddesktop.h"
#include "runningprogram.h"
#include "temporaryfolder.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;
using WindowPlaces::designedHeight;
using WindowPlaces::designedWidth;

namespace {

struct Desktop
{
    const char *what;
    ScreenSize size;
    double scale;
    int panelHeight;
    bool fitsAsDesigned;
};

class FramedWindow : public ::testing::TestWithParam<Desktop>
{
};

} // namespace

TEST_P(FramedWindow, TheWholeFrameInsideTheWorkArea)
{
    const Desktop &desktop = GetParam();
    const std::filesystem::path home = newTemporaryFolder("openbox");
    std::unique_ptr<FurnishedDesktop> furnished;
    RunningProgram program({TRALMIRA_PROGRAM}, desktop.scale, 30s, {}, desktop.size,
                           [&](const std::string &display) {
                               furnished = std::make_unique<FurnishedDesktop>(
                                   display, home, TRALMIRA_DOCK_PANEL, desktop.panelHeight, 30s);
                           });
    ASSERT_TRUE(furnished);
    ASSERT_EQ(furnished->failure(), "");
    ASSERT_EQ(program.failure(), "");

    const X11Session &x11 = program.x11();
    std::vector<long> sides;
    ASSERT_TRUE(waitUntil(
        [&] {
            sides = x11.cardinals(program.window(), "_NET_FRAME_EXTENTS", "CARDINAL");
            return sides.size() == 4;
        },
        10s))
        << "openbox told no frame extents of the window";
    const std::vector<long> area = x11.cardinals(x11.root(), "_NET_WORKAREA", "CARDINAL");
    ASSERT_GE(area.size(), 4u) << "openbox set no work area";
    const X11Session::Rect client = x11.geometry(program.window());
    const long left = client.x - sides[0];
    const long top = client.y - sides[2];
    const long right = client.x + client.width + sides[1];
    const long bottom = client.y + client.height + sides[3];
    SCOPED_TRACE("frame from (" + std::to_string(left) + ", " + std::to_string(top) + ") to ("
                 + std::to_string(right) + ", " + std::to_string(bottom) + ")");

    EXPECT_GE(left, area[0]);
    EXPECT_GE(top, area[1]) << "the title bar above the work area";
    EXPECT_LE(right, area[0] + area[2]);
    EXPECT_LE(bottom, area[1] + area[3]);
    EXPECT_NEAR((left + right) / 2.0, area[0] + area[2] / 2.0, desktop.scale + 1);
    EXPECT_NEAR((top + bottom) / 2.0, area[1] + area[3] / 2.0, desktop.scale + 1);

    if (desktop.fitsAsDesigned) {
        EXPECT_EQ(client.width, std::lround(designedWidth * desktop.scale));
        EXPECT_EQ(client.height, std::lround(designedHeight * desktop.scale));
    } else {
        EXPECT_LT(client.height, std::lround(designedHeight * desktop.scale));
        EXPECT_NEAR(static_cast<double>(client.width) / client.height,
                    static_cast<double>(designedWidth) / designedHeight, 0.01);
        // As large as the work area lets the frame be, in one direction or
        // the other, but for the rounding of the frame to logical pixels.
        const double slack = 3 * desktop.scale + 2;
        EXPECT_TRUE(right - left >= area[2] - slack || bottom - top >= area[3] - slack);
    }
    std::filesystem::remove_all(home);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FramedWindow,
    ::testing::Values(Desktop{"small_at_2", {1024, 768}, 2, 0, false},
                      Desktop{"small_at_2_with_a_panel", {1024, 768}, 2, 40, false},
                      Desktop{"smaller_at_1", {512, 384}, 1, 0, false},
                      Desktop{"full_hd_at_1", {1920, 1080}, 1, 0, true},
                      Desktop{"full_hd_at_1_5_with_a_panel", {1920, 1080}, 1.5, 40, true}),
    [](const auto &info) { return std::string(info.param.what); });
