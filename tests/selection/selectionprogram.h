#pragma once

#include "faketoolkit.h"
#include "linkedselection.h"

// The program right after start-up over the fake toolkit: the selection
// loaded, the log empty.
struct SelectionProgram
{
    FakeToolkit toolkit;
    LinkedSelection selection{toolkit};

    SelectionProgram()
    {
        toolkit.connect(selection);
        selection.Form_Load();
        toolkit.clearLog();
    }

    void choose(bool fromRoads, RowIndex row)
    {
        if (fromRoads)
            toolkit.clickRoad(row);
        else
            toolkit.clickSection(row);
    }
};
