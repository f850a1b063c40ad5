#pragma once

#include "route.h"

#include <array>

inline constexpr int routeCount = 9;

// The nine roads in index order, which is the character order of their road
// numbers. The table is fixed: nothing sorts, loads or computes it.
const std::array<Route, routeCount> &routeTable();

// The route of one row; row must be 0 to routeCount - 1.
const Route &routeAt(RowIndex row);
