/*
 * Counts nested click procedures so that run hands out only the last text held.
 */
#include "helddescription.h"

#include <utility>

std::optional<std::string> HeldDescription::run(LinkedSelection &selection,
                                                ClickProcedure procedure, RowIndex row)
{
    ++depth;
    (selection.*procedure)(row);
    if (--depth > 0)
        return std::nullopt;
    // The exchange also empties heldText, so the next choice starts without old text.
    return std::exchange(heldText, std::nullopt);
}

bool HeldDescription::hold(const std::string &text)
{
    if (depth == 0)
        return false;
    heldText = text;
    return true;
}
