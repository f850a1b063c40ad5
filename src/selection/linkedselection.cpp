#include "linkedselection.h"

#include "selectiontoolkit.h"

#include <string>

namespace {

constexpr char headerPrefix[] = "Магистрала ";
constexpr char headerMiddle[] = " преминава през:";
constexpr char lineBreak[] = "\r\n";

} // namespace

LinkedSelection::LinkedSelection(SelectionToolkit &toolkit)
    : toolkit(toolkit)
{
}

void LinkedSelection::Form_Load()
{
    lastRoad = noRow;
    lastSection = noRow;
}

// Each procedure keeps the bold marking of its own group only; selecting the
// button of the same row in the other group runs that group's procedure,
// nested, which marks the other group.
void LinkedSelection::Option1_Click(RowIndex Index)
{
    if (lastRoad > noRow)
        toolkit.setRoadBold(lastRoad, false);
    lastRoad = Index;
    toolkit.setRoadBold(Index, true);
    toolkit.selectSection(Index);
    writeDescription(Index);
}

void LinkedSelection::Option2_Click(RowIndex Index)
{
    if (lastSection > noRow)
        toolkit.setSectionBold(lastSection, false);
    lastSection = Index;
    toolkit.setSectionBold(Index, true);
    toolkit.selectRoad(Index);
    writeDescription(Index);
}

// The header always names the road number, whichever group was chosen. The
// box is written twice: the header alone, then what the box holds with the
// full route after it.
void LinkedSelection::writeDescription(RowIndex Index)
{
    toolkit.setDescriptionText(headerPrefix + toolkit.roadCaption(Index) + headerMiddle
                               + lineBreak);
    std::string text = toolkit.descriptionText();
    text += toolkit.fullRoute(Index);
    toolkit.setDescriptionText(text);
}
