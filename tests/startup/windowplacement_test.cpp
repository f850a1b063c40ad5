#include "windowplacement.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace WindowPlacement;

namespace {

// The work area and the frame in device pixels, the window, its room and its
// client area in logical pixels at the ratio.
struct Case
{
    const char *what;
    Rect workArea;
    Extents frame;
    double ratio;
    int width, height;
    Rect room;
    Rect client;
};

const Case cases[] = {
    {"no window manager: the client centred", {0, 0, 960, 540}, {}, 1, 493, 395,
     {0, 0, 960, 540}, {233, 72, 493, 395}},
    {"framed: the frame centred, the client inside it", {0, 0, 960, 540}, {1, 1, 22, 1}, 1,
     493, 395, {1, 22, 958, 517}, {233, 83, 493, 395}},
    {"a panel at the top: the frame below it", {0, 40, 1920, 1040}, {2, 2, 24, 3}, 1, 493, 395,
     {2, 64, 1916, 1013}, {713, 373, 493, 395}},
    {"a panel on the left", {48, 0, 976, 768}, {1, 1, 22, 1}, 1, 493, 395,
     {49, 22, 974, 745}, {289, 197, 493, 395}},
    {"a frame that just fits: at the work area's corner", {0, 0, 495, 418}, {1, 1, 22, 1}, 1,
     493, 395, {1, 22, 493, 395}, {1, 22, 493, 395}},
    {"a window larger than the room: its title bar kept on the screen", {0, 40, 512, 344},
     {1, 1, 22, 1}, 1, 493, 395, {1, 62, 510, 321}, {9, 62, 493, 395}},
    // Xfce's frame at 192 dpi, and the work area its panel leaves: 741
    // device pixels, which Qt's logical 371 at 2 would overrun by one.
    {"an odd work area at 2: the frame within it to the device pixel", {0, 27, 1366, 741},
     {12, 12, 58, 12}, 2, 418, 335, {6, 43, 670, 335}, {133, 43, 418, 335}},
    {"an even work area at an odd place at 2: room for the place's rounding", {0, 27, 1366, 742},
     {12, 12, 58, 12}, 2, 418, 335, {6, 43, 670, 335}, {133, 43, 418, 335}},
    {"at 1.5: the place rounded up to a logical pixel", {0, 40, 1920, 1040}, {2, 2, 24, 3}, 1.5,
     493, 395, {2, 43, 1276, 674}, {394, 183, 493, 395}},
};

} // namespace

namespace WindowPlacement {
void PrintTo(const Rect &rect, std::ostream *out)
{
    *out << rect.width << " x " << rect.height << " at (" << rect.x << ", " << rect.y << ")";
}
} // namespace WindowPlacement

TEST(WindowPlacement, TheFrameInsideTheWorkArea)
{
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(room(each.workArea, each.frame, each.ratio), each.room);
        const Rect client =
            centredClient(each.workArea, each.width, each.height, each.frame, each.ratio);
        EXPECT_EQ(client, each.client);
        // In device pixels, as Qt rounds them.
        const auto device = [&](int logical) { return std::lround(logical * each.ratio); };
        EXPECT_GE(device(client.x) - each.frame.left, each.workArea.x);
        EXPECT_GE(device(client.y) - each.frame.top, each.workArea.y);
        if (each.room.height >= each.height) {
            EXPECT_LE(device(client.y + client.height) + each.frame.bottom,
                      each.workArea.y + each.workArea.height);
            EXPECT_LE(device(client.x + client.width) + each.frame.right,
                      each.workArea.x + each.workArea.width);
        }
    }
}

TEST(WindowPlacement, DevicePixelsOfTheFrameInLogicalPixels)
{
    EXPECT_EQ(inLogicalPixels({2, 2, 44, 2}, 2.0), (Extents{1, 1, 22, 1}));
    EXPECT_EQ(inLogicalPixels({1, 1, 22, 1}, 2.0), (Extents{1, 1, 11, 1}));
    EXPECT_EQ(inLogicalPixels({1, 1, 22, 1}, 1.5), (Extents{1, 1, 15, 1}));
    EXPECT_EQ(inLogicalPixels({1, 1, 22, 1}, 1.0), (Extents{1, 1, 22, 1}));
    EXPECT_EQ(inLogicalPixels({0, 0, 0, 0}, 1.943), (Extents{}));
}

TEST(WindowPlacement, OnWaylandQtsDecorationAndTheUsualPanelWhereNoneIsTold)
{
    // weston's desktop shell at 1024 × 768 at 2: 512 × 384 logical, a
    // 32-pixel panel it tells no client of, Qt's title bar of 30 pixels.
    EXPECT_EQ(room({0, 0, 512, 384}, waylandAllowance(false)), (Rect{3, 62, 506, 319}));
    // A compositor that tells its available area: the decoration alone.
    EXPECT_EQ(room({0, 27, 512, 357}, waylandAllowance(true)), (Rect{3, 57, 506, 324}));
}

TEST(WindowPlacement, ThroughXWaylandTheUsualFrameAndPanelWhereNoneIsTold)
{
    // weston's window manager on the same output: an X screen of 512 × 384.
    EXPECT_EQ(room({0, 0, 512, 384}, xwaylandAllowance(false)), (Rect{6, 59, 500, 319}));
    EXPECT_EQ(room({0, 27, 512, 357}, xwaylandAllowance(true)), (Rect{6, 54, 500, 324}));
}
