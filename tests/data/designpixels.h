#pragma once

#include <array>
#include <cstdint>

// What the window's design draws, in logical pixels at 96 dots per inch and
// RGB colours 0xRRGGBB, typed by hand for the widget tests to compare the
// rendered window with: never read from the program's own design.
namespace DesignPixels {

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

// A point of each region where nothing but its colour is drawn.
inline constexpr std::array<ColourSample, 10> colourSamples{{
    {3, 3, windowColour},           {250, 28, windowColour},
    {60, 10, labelColour},          {420, 10, labelColour},
    {12, 45, roadFrameColour},      {70, 70, roadButtonColour},
    {70, 225, roadButtonColour},    {420, 45, sectionFrameColour},
    {455, 66, sectionButtonColour}, {450, 225, sectionButtonColour},
}};

// A frame's border line below its caption: 315 twips below the frame's top.
inline constexpr int frameBorderTop = 21;

} // namespace DesignPixels
