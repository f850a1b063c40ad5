/*
 * Plays the part of the screen for the selection code and records what that code asks of it. User
 * clicks and selections made by code both end in select(), which updates the group and then calls
 * back into the connected LinkedSelection, so calls nest. Texts go straight to the box, or through
 * a HeldDescription when one is set.
 */
#include "faketoolkit.h"

#include "helddescription.h"
#include "linkedselection.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Tests the sign before the cast, since -1 would turn into a huge index. The unchecked array
// accesses here rely on it.
std::size_t checked(RowIndex row)
{
    if (row < 0 || row >= routeCount)
        throw std::out_of_range("no button " + std::to_string(row));
    return static_cast<std::size_t>(row);
}

} // namespace

int FakeToolkit::Group::boldCount() const
{
    return static_cast<int>(std::count(bold.begin(), bold.end(), true));
}

void FakeToolkit::connect(LinkedSelection &linked)
{
    // Keeps a pointer only, so the object must outlive the clicks. Without one, select() just
    // records the selection.
    selection = &linked;
}

void FakeToolkit::showThrough(HeldDescription &hold)
{
    heldDescription = &hold;
}

void FakeToolkit::clickRoad(RowIndex row)
{
    select(roadGroup, row, true, reportsReselection);
}

void FakeToolkit::clickSection(RowIndex row)
{
    select(sectionGroup, row, false, reportsReselection);
}

std::string FakeToolkit::roadCaption(RowIndex row) const
{
    note("road " + std::to_string(row) + " caption");
    return std::string(routeTable()[checked(row)].roadNumber);
}

void FakeToolkit::setRoadBold(RowIndex row, bool bold)
{
    roadGroup.bold[checked(row)] = bold;
    note("road " + std::to_string(row) + (bold ? " bold" : " normal"));
}

void FakeToolkit::setSectionBold(RowIndex row, bool bold)
{
    sectionGroup.bold[checked(row)] = bold;
    note("section " + std::to_string(row) + (bold ? " bold" : " normal"));
}

void FakeToolkit::selectRoad(RowIndex row)
{
    note("select road " + std::to_string(row));
    // Passing false lets the nested calls end: when Option2_Click(3) selects road 3 again, it is
    // already selected and nothing is called.
    select(roadGroup, row, true, false);
}

void FakeToolkit::selectSection(RowIndex row)
{
    note("select section " + std::to_string(row));
    select(sectionGroup, row, false, false);
}

std::string FakeToolkit::descriptionText() const
{
    note("read text");
    // A held text is newer than the box's own, so it is what a reader gets.
    if (heldDescription && heldDescription->held())
        return *heldDescription->held();
    return description;
}

void FakeToolkit::setDescriptionText(const std::string &text)
{
    // A refused text, as outside a choice, goes on to the box itself.
    if (heldDescription && heldDescription->hold(text)) {
        note("hold text: " + text);
        return;
    }
    description = text;
    note("write text: " + text);
}

std::string FakeToolkit::fullRoute(RowIndex row) const
{
    note("route " + std::to_string(row));
    return std::string(routeTable()[checked(row)].fullRoute);
}

// Selecting deselects the group's other buttons; only a button that was not
// selected calls the group's procedure, and that call ends before this does.
void FakeToolkit::select(Group &group, RowIndex row, bool isRoad, bool evenIfSelected)
{
    // Called for its exception alone, before any state changes.
    checked(row);
    if (group.selected == row && !evenIfSelected)
        return;
    // Must be set before the procedure runs, because the nested selection compares against it.
    group.selected = row;
    if (!selection)
        return;
    const std::string procedure =
        std::string(isRoad ? "Option1_Click(" : "Option2_Click(") + std::to_string(row) + ")";
    note("enter " + procedure);
    const HeldDescription::ClickProcedure click =
        isRoad ? &LinkedSelection::Option1_Click : &LinkedSelection::Option2_Click;
    if (!heldDescription) {
        (selection->*click)(row);
    } else if (const auto text = heldDescription->run(*selection, click, row)) {
        // The nested run yields no text, so the box changes once, before the outermost "leave"
        // line.
        description = *text;
        note("show text: " + *text);
    }
    note("leave " + procedure);
}

void FakeToolkit::note(std::string line) const
{
    operations.push_back(std::move(line));
}
