#pragma once

#include "route.h"

class SelectionToolkit;

// The two linked groups of radio buttons: choosing a road in either group
// selects and bolds the same road in the other, and writes the road's header
// and full route into the description box.
class LinkedSelection
{
public:
    explicit LinkedSelection(SelectionToolkit &toolkit);

    // Called once, after the window and its controls exist, before it shows.
    void Form_Load();

    // Called when road button Index, or section button Index, becomes
    // selected, by the user or by the other group's procedure.
    void Option1_Click(RowIndex Index);
    void Option2_Click(RowIndex Index);

    // The row whose road button, and whose section button, is shown in bold.
    RowIndex lastRoadIndex() const { return lastRoad; }
    RowIndex lastSectionIndex() const { return lastSection; }

private:
    void writeDescription(RowIndex Index);

    SelectionToolkit &toolkit;
    RowIndex lastRoad = noRow;
    RowIndex lastSection = noRow;
};
