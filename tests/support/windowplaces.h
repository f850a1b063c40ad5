#pragma once

#include "designpixels.h"
#include "x11session.h"

#include <cstdint>
#include <string>
#include <vector>

// Places of the window in logical pixels, as it is designed at 96 dots per
// inch, for the tests that see it from outside.
namespace WindowPlaces {

// The client area as designed.
inline constexpr int designedWidth = 493;
inline constexpr int designedHeight = 395;

inline constexpr X11Session::Rect titleLabel{48, 0, 385, 25};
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

// The design's colours and the points that show them.
using DesignPixels::ColourSample;
using DesignPixels::colourSamples;
using DesignPixels::labelColour;
using DesignPixels::roadButtonColour;
using DesignPixels::roadFrameColour;
using DesignPixels::sectionButtonColour;
using DesignPixels::sectionFrameColour;
using DesignPixels::windowColour;

// The buttons whose caption runs to the end of their strip, which a font
// wider than the design's does: the strip's last columns show more than its
// colour. pixel(image, x, y) reads the logical pixel x, y.
template<typename PixelReader>
std::vector<std::string> cutCaptions(const X11Session::Image &shot, PixelReader pixel)
{
    std::vector<std::string> cut;
    for (int slot = 1; slot <= 9; ++slot) {
        const struct
        {
            const char *group;
            X11Session::Rect strip;
            std::uint32_t colour;
        } buttons[] = {{"road", roadButton(slot), roadButtonColour},
                       {"section", sectionButton(slot), sectionButtonColour}};
        for (const auto &button : buttons) {
            bool clear = true;
            for (int x = button.strip.x + button.strip.width - 3;
                 x < button.strip.x + button.strip.width; ++x)
                for (int y = button.strip.y + 2; y < button.strip.y + button.strip.height - 2; ++y)
                    clear = clear && pixel(shot, x, y) == button.colour;
            if (!clear)
                cut.push_back(std::string(button.group) + " slot " + std::to_string(slot));
        }
    }
    return cut;
}

} // namespace WindowPlaces
