#pragma once

#include "route.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <array>

// The fixed design of the window: every position and size in twips, as it was
// drawn, the colours and the texts. Nothing else in the window holds a number
// of the design.
namespace WindowDesign {

// A rectangle in twips, inside the control's container.
struct Twips
{
    int left;
    int top;
    int width;
    int height;
};

// 1440 twips an inch, 96 logical pixels an inch. Qt scales logical pixels to
// the screen, so this one conversion serves every scale factor.
inline constexpr int twipsPerPixel = 15;
QRect toPixels(const Twips &twips);

inline constexpr int slotHeight = 300; // a button's Top is its slot times this

//                                   Left   Top    Width  Height
inline constexpr Twips clientArea{      0,     0,  7395,  5925};
inline constexpr Twips Label1       {  720,     0,  5775,   375};
inline constexpr Twips Frame1       {  120,   480,  1455,  3135};
inline constexpr Twips Option1      {  240,     0,  1095,   300}; // Top = slot × 300
inline constexpr Twips Frame2       { 1680,   480,  5535,  3135};
inline constexpr Twips Option2      {  120,     0,  5295,   300}; // Top = slot × 300
inline constexpr Twips Text1        {  120,  3960,  7095,  1815};

// A button of a group at its slot, 1 (top) to 9.
Twips atSlot(const Twips &button, int slot);

// Background colours, fixed whatever the platform's colour scheme; text
// colours are the platform's where they read on them (readableText).
inline constexpr QColor windowColour{192, 192, 255};
inline constexpr QColor labelColour{255, 192, 128};
inline constexpr QColor roadFrameColour{255, 192, 128};
inline constexpr QColor roadButtonColour{192, 64, 0};
inline constexpr QColor sectionFrameColour{128, 255, 128};
inline constexpr QColor sectionButtonColour{0, 255, 0};

// The platform's text colour where it reads on a fixed background at 3 : 1
// or better; otherwise black or white, whichever reads better. A dark or
// high-contrast colour scheme brings light text, which the fixed light
// backgrounds would leave unreadable.
QColor readableText(const QColor &platformText, const QColor &background);
// The contrast of two colours as the Web Content Accessibility Guidelines
// measure it: 1 (none) to 21 (black on white).
double contrastRatio(const QColor &one, const QColor &other);

// Times New Roman 12 pt where it is installed; elsewhere the serif face with
// the same metrics, which has Cyrillic too: the installed one, or the copy
// that comes with the program. The window's layout is fixed, and a wider
// face would cut its captions.
QFont font();

// The publisher's address, one blank and the publisher's name.
QString windowTitle();
QString labelCaption();
QString roadFrameCaption();
QString sectionFrameCaption();
// Thirteen lines, each ending in CR LF, as the description box first shows.
QString taskStatement();

enum class Group { Roads, Sections };

struct FocusStop
{
    Group group;
    RowIndex row;
};

// The keyboard focus order after the description box, which comes first.
inline constexpr std::array<FocusStop, 18> focusOrder{{
    {Group::Roads, 3}, {Group::Roads, 1}, {Group::Roads, 0}, {Group::Roads, 2},
    {Group::Sections, 1}, {Group::Sections, 0}, {Group::Sections, 3}, {Group::Sections, 2},
    {Group::Roads, 4}, {Group::Roads, 5}, {Group::Roads, 6}, {Group::Roads, 7},
    {Group::Sections, 4}, {Group::Sections, 5}, {Group::Sections, 6}, {Group::Sections, 7},
    {Group::Sections, 8},
    {Group::Roads, 8},
}};

} // namespace WindowDesign
