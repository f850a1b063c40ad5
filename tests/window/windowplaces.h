#pragma once

#include "x11session.h"

// Places of the window in logical pixels, as it is designed at 96 dots per
// inch, for the tests that see it from outside.
namespace WindowPlaces {

inline constexpr X11Session::Rect descriptionBox{8, 264, 473, 121};

// A button of a group at its slot, 1 (top) to 9.
constexpr X11Session::Rect roadButton(int slot)
{
    return {24, 32 + 20 * slot, 73, 20};
}

constexpr X11Session::Rect sectionButton(int slot)
{
    return {120, 32 + 20 * slot, 353, 20};
}

} // namespace WindowPlaces
