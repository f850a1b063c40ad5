#pragma once

#include "route.h"
#include "routetable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

// The window's fixed design: every position and size in twips, the colours
// and the texts (UTF-8), and the keyboard focus order.
// Standard C++ only, so that every front end reads the same design and
// converts it to its own types in one place: the Qt window (WindowDesign)
// and the web page.
namespace Design {

// A rectangle in twips, inside the control's container.
struct Twips
{
    int left;
    int top;
    int width;
    int height;
};

// 1440 twips an inch, 96 logical pixels an inch.
inline constexpr int twipsPerPixel = 15;

inline constexpr int slotHeight = 300; // a button's Top is its slot times this

//                                   Left   Top    Width  Height
inline constexpr Twips clientArea{      0,     0,  7395,  5925};
inline constexpr Twips Label1       {  720,     0,  5775,   375};
inline constexpr Twips Frame1       {  120,   480,  1455,  3135};
inline constexpr Twips Option1      {  240,     0,  1095,   300}; // Top = slot × 300
inline constexpr Twips Frame2       { 1680,   480,  5535,  3135};
inline constexpr Twips Option2      {  120,     0,  5295,   300}; // Top = slot × 300
inline constexpr Twips Text1        {  120,  3960,  7095,  1815};
// A frame's caption stands above its border: the border's top line lies this
// far below the frame's top.
inline constexpr int frameBorderTop = 315;

// A button of a group at its slot, 1 (top) to 9.
constexpr Twips atSlot(const Twips &button, int slot)
{
    return Twips{button.left, slotHeight * slot, button.width, button.height};
}

struct Rgb
{
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Background colours, fixed whatever the platform's colour scheme; text
// colours are the platform's where they read on them.
inline constexpr Rgb windowColour{192, 192, 255};
inline constexpr Rgb labelColour{255, 192, 128};
inline constexpr Rgb roadFrameColour{255, 192, 128};
inline constexpr Rgb roadButtonColour{192, 64, 0};
inline constexpr Rgb sectionFrameColour{128, 255, 128};
inline constexpr Rgb sectionButtonColour{0, 255, 0};

// Times New Roman 12 pt, normal weight: every control's face.
inline constexpr std::string_view fontFamily = "Times New Roman";
inline constexpr int fontPoints = 12;

// The publisher's address, one blank and the publisher's name.
inline constexpr std::string_view windowTitle = "www.verdolina.example Вердолина";
inline constexpr std::string_view labelCaption = "Тралмира";
inline constexpr std::string_view roadFrameCaption = "Магистрала";
inline constexpr std::string_view sectionFrameCaption = "Преминава през градовете";
// What a screen reader calls the description box, whatever it shows: the task
// statement, then a route. Never drawn.
inline constexpr std::string_view descriptionBoxName = "Описание";

// Thirteen lines, each ending in CR LF, as the description box first shows.
inline constexpr std::string_view taskStatement =
    "Системата на европейските пътища представлява мрежа, \r\n"
    "покриваща Европа и части от Азия и Африка. Номерирането на \r\n"
    "съставящите я пътищата се координира от Икономическата \r\n"
    "комисия на ООН.\r\n"
    "Да се състави проект, чрез което се осъществяват \r\n"
    "междупредметни връзки География и Информатика.\r\n"
    "Тема на проекта: Тралмира.\r\n"
    "Имената на отделните пътища и градовете от България, през \r\n"
    "които преминават  да се представят като две отделни групи \r\n"
    "радиобутони. Във всяка група имената (номер на път и градове) \r\n"
    "да са подредени азбучно.\r\n"
    "При събитие On-Click в едната група се активира и съответния \r\n"
    "радиобутон от другата група.\r\n";

enum class Group { Roads, Sections };

struct FocusStop
{
    Group group;
    RowIndex row;
};

// What Tab goes through after the description box, which comes first: each
// group as one stop, in this order, entered at its chosen button or, before
// any choice, at the row given here; the arrow keys move inside a group. The
// rows are each group's first in the design's order of every control (the
// box; roads 3, 1, 0, 2; sections 1, 0, 3, 2; roads 4 to 7; sections 4 to 8;
// road 8), of which Tab meets only these.
inline constexpr std::array<FocusStop, 2> focusOrder{{
    {Group::Roads, 3},
    {Group::Sections, 1},
}};

// Where a group is entered from the keyboard before any choice.
constexpr RowIndex firstInFocusOrder(Group group)
{
    for (const FocusStop &stop : focusOrder)
        if (stop.group == group)
            return stop.row;
    return 0;
}

// Where a row's button stands in a group: the slot it has there.
constexpr int Route::*slotOf(Group group)
{
    return group == Group::Roads ? &Route::roadSlot : &Route::sectionSlot;
}

// The rows of a group from its top button down, by the slot of each row's
// button in that group (slotOf(group)).
inline std::array<RowIndex, routeCount> rowsFromTheTop(int Route::*slot)
{
    std::array<RowIndex, routeCount> rows{};
    for (RowIndex row = 0; row < routeCount; ++row)
        rows.at(static_cast<std::size_t>(row)) = row;
    std::sort(rows.begin(), rows.end(),
              [slot](RowIndex a, RowIndex b) { return routeAt(a).*slot < routeAt(b).*slot; });
    return rows;
}

} // namespace Design
