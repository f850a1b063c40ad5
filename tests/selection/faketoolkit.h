#pragma once

#include "routetable.h"
#include "selectiontoolkit.h"

#include <array>
#include <string>
#include <vector>

class HeldDescription;
class LinkedSelection;

// A toolkit without a screen: it keeps the state of both groups and the
// description box, logs every operation in order, and runs a group's click
// procedure when one of its buttons becomes selected, before the selection
// returns, as a real toolkit does.
class FakeToolkit : public SelectionToolkit
{
public:
    struct Group
    {
        RowIndex selected = noRow;
        std::array<bool, routeCount> bold{};

        int boldCount() const;
    };

    static constexpr char initialText[] = "(task statement)\r\n";

    void connect(LinkedSelection &selection);
    // As a front end does: the box's writes during a choice held by hold,
    // and the box shown once the outermost click procedure returns.
    void showThrough(HeldDescription &hold);

    // What a user does: choose a button. A toolkit may report choosing the
    // button that is already selected as a new selection; the flag says so.
    void clickRoad(RowIndex row);
    void clickSection(RowIndex row);
    bool reportsReselection = false;

    const Group &roads() const { return roadGroup; }
    const Group &sections() const { return sectionGroup; }
    const std::string &text() const { return description; }

    // One line per operation, in order, such as "road 3 bold",
    // "enter Option2_Click(3)" or, with a hold, "hold text: ..." and
    // "show text: ...".
    const std::vector<std::string> &log() const { return operations; }
    void clearLog() { operations.clear(); }

    std::string roadCaption(RowIndex row) const override;
    void setRoadBold(RowIndex row, bool bold) override;
    void setSectionBold(RowIndex row, bool bold) override;
    void selectRoad(RowIndex row) override;
    void selectSection(RowIndex row) override;
    std::string descriptionText() const override;
    void setDescriptionText(const std::string &text) override;
    std::string fullRoute(RowIndex row) const override;

private:
    void select(Group &group, RowIndex row, bool isRoad, bool evenIfSelected);
    void note(std::string line) const;

    LinkedSelection *selection = nullptr;
    HeldDescription *heldDescription = nullptr;
    Group roadGroup;
    Group sectionGroup;
    std::string description = initialText;
    mutable std::vector<std::string> operations; // reads are logged too
};
