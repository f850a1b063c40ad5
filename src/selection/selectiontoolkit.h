#pragma once

#include "route.h"

#include <string>

// What the linked selection needs of the window: the controls of the two
// groups, the description box and the hidden list of full routes, reached by
// row index. The window implements it for real; tests use a fake.
class SelectionToolkit
{
public:
    virtual ~SelectionToolkit() = default;

    // Option1(row).Caption: the road number of the row.
    virtual std::string roadCaption(RowIndex row) const = 0;

    // Option1(row).Font.Bold and Option2(row).Font.Bold: the weight of that
    // one button's caption, no other.
    virtual void setRoadBold(RowIndex row, bool bold) = 0;
    virtual void setSectionBold(RowIndex row, bool bold) = 0;

    // Option1(row).Value = True and Option2(row).Value = True: select the
    // button and deselect the others of its group. When the button was not
    // selected before, the group's click procedure runs for the row and has
    // finished when this returns; when it was, nothing runs.
    virtual void selectRoad(RowIndex row) = 0;
    virtual void selectSection(RowIndex row) = 0;

    // Text1(0).Text: read back exactly as last written, line breaks included.
    virtual std::string descriptionText() const = 0;
    virtual void setDescriptionText(const std::string &text) = 0;

    // List1.List(row): the full route of the row.
    virtual std::string fullRoute(RowIndex row) const = 0;
};
