// The built program on screens of several sizes and scales, bare or framed
// by Debian's openbox, with and without a panel along the top (a dock window
// with a strut): the whole window, and its frame with the title bar and
// close box where a window manager frames it, inside the work area and
// centred there. Where the design fits at the platform's scale, the window
// is as designed; where not, it is as large as the work area lets it be,
// its proportions kept.

#include "furnisheddesktop.h"
#include "runningprogram.h"
#include "temporaryfolder.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace WindowPlaces;

namespace {

enum class WindowManager { None, Openbox, OpenboxWithXfcesFrame };

struct Screen
{
    const char *what;
    ScreenSize size;
    double scale;
    WindowManager windowManager;
    int panelHeight;
    bool fitsAsDesigned;
};

class ScreenFit : public ::testing::TestWithParam<Screen>
{
};

} // namespace

TEST_P(ScreenFit, TheWholeWindowIsInTheWorkArea)
{
    const Screen &screen = GetParam();
    const std::filesystem::path home = newTemporaryFolder("openbox");
    std::unique_ptr<FurnishedDesktop> furnished;
    RunningProgram program({TRALMIRA_PROGRAM}, screen.scale, 30s, {}, screen.size,
                           [&](const std::string &display) {
                               if (screen.windowManager != WindowManager::None)
                                   furnished = std::make_unique<FurnishedDesktop>(
                                       display, home, TRALMIRA_DOCK_PANEL, screen.panelHeight,
                                       30s,
                                       screen.windowManager == WindowManager::Openbox
                                           ? FurnishedDesktop::Frame::Openbox
                                           : FurnishedDesktop::Frame::XfceAt192Dpi);
                           });
    if (furnished) {
        ASSERT_EQ(furnished->failure(), "");
    }
    ASSERT_EQ(program.failure(), "");

    const X11Session &x11 = program.x11();
    std::vector<long> sides{0, 0, 0, 0};
    std::vector<long> area{0, 0, screen.size.width, screen.size.height};
    if (furnished) {
        ASSERT_TRUE(waitUntil(
            [&] {
                sides = x11.cardinals(program.window(), "_NET_FRAME_EXTENTS", "CARDINAL");
                return sides.size() == 4;
            },
            10s))
            << "openbox told no frame extents of the window";
        area = x11.cardinals(x11.root(), "_NET_WORKAREA", "CARDINAL");
        ASSERT_GE(area.size(), 4u) << "openbox set no work area";
    }
    if (screen.windowManager == WindowManager::OpenboxWithXfcesFrame) {
        ASSERT_EQ(sides, (std::vector<long>{12, 12, 58, 12})) << "openbox drew another frame";
    }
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
    EXPECT_NEAR((left + right) / 2.0, area[0] + area[2] / 2.0, screen.scale + 1);
    EXPECT_NEAR((top + bottom) / 2.0, area[1] + area[3] / 2.0, screen.scale + 1);
    const auto limits = x11.sizeLimits(program.window());
    ASSERT_TRUE(limits) << "no minimum and maximum size hints";
    EXPECT_EQ(limits->minWidth, client.width);
    EXPECT_EQ(limits->maxHeight, client.height);

    if (screen.fitsAsDesigned) {
        EXPECT_EQ(client.width, std::lround(designedWidth * screen.scale));
        EXPECT_EQ(client.height, std::lround(designedHeight * screen.scale));
    } else {
        EXPECT_LT(client.height, std::lround(designedHeight * screen.scale));
        EXPECT_NEAR(static_cast<double>(client.width) / client.height,
                    static_cast<double>(designedWidth) / designedHeight, 0.01);
        // As large as the work area lets the frame be, in one direction or
        // the other, but for the rounding to logical pixels: of the frame
        // and the window's place too where a window manager frames it.
        const double slack = furnished ? 3 * screen.scale + 2 : 2;
        EXPECT_TRUE(right - left >= area[2] - slack || bottom - top >= area[3] - slack)
            << client.width << " x " << client.height;
    }
    // Every region in its colour where the design puts it, however shrunk.
    const double shown = static_cast<double>(client.height) / designedHeight;
    const X11Session::Image shot = program.screenshot();
    ASSERT_FALSE(shot.pixels.empty()) << "the window could not be photographed";
    for (const ColourSample &sample : colourSamples)
        EXPECT_EQ(shot.at(static_cast<int>((sample.x + 0.5) * shown),
                          static_cast<int>((sample.y + 0.5) * shown)),
                  sample.colour)
            << std::hex << "at " << std::dec << sample.x << "," << sample.y;
    std::filesystem::remove_all(home);
}

constexpr auto bare = WindowManager::None;
constexpr auto openbox = WindowManager::Openbox;
constexpr auto xfcesFrame = WindowManager::OpenboxWithXfcesFrame;

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFit,
    ::testing::Values(Screen{"small_at_2", {1024, 768}, 2, bare, 0, false},
                      Screen{"smaller_at_2", {640, 480}, 2, bare, 0, false},
                      Screen{"full_hd_at_3", {1920, 1080}, 3, bare, 0, false},
                      Screen{"full_hd_at_1", {1920, 1080}, 1, bare, 0, true},
                      Screen{"full_hd_at_1_5", {1920, 1080}, 1.5, bare, 0, true},
                      Screen{"full_hd_at_2", {1920, 1080}, 2, bare, 0, true},
                      Screen{"framed_small_at_2", {1024, 768}, 2, openbox, 0, false},
                      Screen{"framed_small_at_2_with_a_panel", {1024, 768}, 2, openbox, 40, false},
                      // Xfce's frame at 192 dpi, in the odd work area its panel leaves.
                      Screen{"xfces_frame_small_at_2_with_an_odd_panel", {1024, 768}, 2,
                             xfcesFrame, 27, false},
                      Screen{"framed_smaller_at_1", {512, 384}, 1, openbox, 0, false},
                      Screen{"framed_full_hd_at_1", {1920, 1080}, 1, openbox, 0, true},
                      Screen{"framed_full_hd_at_1_5_with_a_panel", {1920, 1080}, 1.5, openbox, 40,
                             true}),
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
    ::testing::Values(Screen{"tiny_at_1", {512, 384}, 1, bare, 0, false},
                      Screen{"tinier_at_1", {440, 352}, 1, bare, 0, false},
                      Screen{"tiny_at_1_5", {512, 384}, 1.5, bare, 0, false},
                      Screen{"full_hd_at_1", {1920, 1080}, 1, bare, 0, true}),
    [](const auto &info) { return std::string(info.param.what); });
