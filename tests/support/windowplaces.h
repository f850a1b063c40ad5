#pragma once

#include "x11session.h"

#include <array>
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

inline constexpr std::uint32_t windowColour = 0xC0C0FF;
inline constexpr std::uint32_t labelColour = 0xFFC080;
inline constexpr std::uint32_t roadFrameColour = 0xFFC080;
inline constexpr std::uint32_t roadButtonColour = 0xC04000;
inline constexpr std::uint32_t sectionFrameColour = 0x80FF80;
inline constexpr std::uint32_t sectionButtonColour = 0x00FF00;

struct ColourSample
{
    int x, y;
    std::uint32_t colour;
};

// A point of each region, where nothing but its colour is drawn.
inline constexpr std::array<ColourSample, 10> colourSamples{{
    {3, 3, windowColour},           {250, 28, windowColour},
    {60, 10, labelColour},          {420, 10, labelColour},
    {12, 45, roadFrameColour},      {70, 70, roadButtonColour},
    {70, 225, roadButtonColour},    {420, 45, sectionFrameColour},
    {455, 66, sectionButtonColour}, {450, 225, sectionButtonColour},
}};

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
