#pragma once

#include "linkedselection.h"

#include <optional>
#include <string>

// When a front end shows what the selection writes into the description
// box. A choice runs two click procedures, one nested in the other, and each
// writes the box twice; the front end shows the last text once, when the
// outermost procedure returns, as laying out and announcing the text is the
// costliest part of a choice.
class HeldDescription
{
public:
    using ClickProcedure = void (LinkedSelection::*)(RowIndex);

    // Runs one click procedure for a row. Returns the text to show when this
    // was the outermost procedure and the box was written while it ran;
    // nothing otherwise.
    std::optional<std::string> run(LinkedSelection &selection, ClickProcedure procedure,
                                   RowIndex row);

    // The selection writes the box: true when a choice is running and the
    // text is held, false when the front end is to show it now.
    bool hold(const std::string &text);

    // The text held since the choice began, which the selection reads back
    // as the box's text; nothing outside a choice.
    const std::optional<std::string> &held() const { return heldText; }

private:
    int depth = 0;
    std::optional<std::string> heldText;
};
