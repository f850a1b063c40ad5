#include "windowplacement.h"

#include <algorithm>
#include <cmath>

namespace WindowPlacement {

Extents inLogicalPixels(const Extents &device, double ratio)
{
    const auto logical = [ratio](int pixels) {
        // A hair under, so that 44 device pixels at 2 stay 22.
        return static_cast<int>(std::ceil(pixels / ratio - 1e-6));
    };
    return {logical(device.left), logical(device.right), logical(device.top),
            logical(device.bottom)};
}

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

Rect room(const Rect &workArea, const Extents &frame)
{
    return {workArea.x + frame.left, workArea.y + frame.top,
            std::max(0, workArea.width - frame.left - frame.right),
            std::max(0, workArea.height - frame.top - frame.bottom)};
}

Rect centredClient(const Rect &workArea, int width, int height, const Extents &frame)
{
    const int outerWidth = width + frame.left + frame.right;
    const int outerHeight = height + frame.top + frame.bottom;
    const int frameX = workArea.x + std::max(0, (workArea.width - outerWidth) / 2);
    const int frameY = workArea.y + std::max(0, (workArea.height - outerHeight) / 2);
    return {frameX + frame.left, frameY + frame.top, width, height};
}

} // namespace WindowPlacement
