/*
 * Works out the room a window's client area has within a work area, and its place when centred.
 * Work areas and frames are added up in device pixels and turned into logical pixels last; ratio
 * is device pixels per logical pixel and must be above zero.
 */
#include "windowplacement.h"

#include <algorithm>
#include <cmath>

namespace WindowPlacement {

Extents waylandAllowance(bool availableAreaTold)
{
    Extents allowance = qtWaylandDecoration;
    if (!availableAreaTold)
        allowance.top += usualTopPanel;
    return allowance;
}

Extents xwaylandAllowance(bool availableAreaTold)
{
    Extents allowance = usualXWaylandFrame;
    if (!availableAreaTold)
        allowance.top += usualTopPanel;
    return allowance;
}

namespace {

int logicalUp(int device, double ratio)
{
    // The 1e-6 keeps floating-point noise from lifting an exact quotient by a pixel: at 1.25, 30
    // gives 24 and 31 gives 25.
    return static_cast<int>(std::ceil(device / ratio - 1e-6));
}

// What rounding a place to a logical pixel may move it by, in device pixels.
int placeRounding(double ratio)
{
    return static_cast<int>(std::ceil(ratio - 1e-6)) - 1;
}

} // namespace

Extents inLogicalPixels(const Extents &device, double ratio)
{
    return {logicalUp(device.left, ratio), logicalUp(device.right, ratio),
            logicalUp(device.top, ratio), logicalUp(device.bottom, ratio)};
}

Rect room(const Rect &workArea, const Extents &frame, double ratio)
{
    const auto logicalDown = [ratio](int device) {
        // Rounding the place up can push the window right or down, so that much comes off the size
        // first: 1920 at 1.25 becomes 1919 / 1.25, floored to 1535.
        const double logical = (device - placeRounding(ratio)) / ratio;
        return std::max(0, static_cast<int>(std::floor(logical + 1e-6)));
    };
    return {logicalUp(workArea.x + frame.left, ratio), logicalUp(workArea.y + frame.top, ratio),
            logicalDown(workArea.width - frame.left - frame.right),
            logicalDown(workArea.height - frame.top - frame.bottom)};
}

Rect centredClient(const Rect &workArea, int width, int height, const Extents &frame, double ratio)
{
    const auto device = [ratio](int logical) { return static_cast<int>(std::lround(logical * ratio)); };
    const int outerWidth = device(width) + frame.left + frame.right;
    const int outerHeight = device(height) + frame.top + frame.bottom;
    // A window larger than the work area starts at its left or top edge instead of before it.
    const int frameX = workArea.x + std::max(0, (workArea.width - outerWidth) / 2);
    const int frameY = workArea.y + std::max(0, (workArea.height - outerHeight) / 2);
    return {logicalUp(frameX + frame.left, ratio), logicalUp(frameY + frame.top, ratio), width,
            height};
}

} // namespace WindowPlacement
