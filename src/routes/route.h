#pragma once

#include <cstdint>
#include <string_view>

// The index that ties a road's button in the road-number group, its button in
// the section group and its full route together; -1 means "no road".
using RowIndex = std::int16_t;

inline constexpr RowIndex noRow = -1;

// One European road that crosses Bulgaria. Texts are UTF-8.
struct Route
{
    std::string_view roadNumber; // "E" and two or three digits
    int roadSlot;                // 1 (top) to 9 of the road-number group
    std::string_view section;    // the Bulgarian towns, joined by "-"
    int sectionSlot;             // 1 (top) to 9 of the section group
    std::string_view fullRoute;  // the whole route, joined by " - "
};
