#pragma once

#include "design.h"
#include "helddescription.h"
#include "linkedselection.h"
#include "routetable.h"
#include "selectiontoolkit.h"

#include <emscripten/val.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

// The window as a web page: the title label, the two groups as fieldsets of
// real radio buttons, the description box as a read-only textarea, all in
// the page's markup already, written from the shared design when the page
// was made (windowmarkup.cpp). It gives the linked selection the controls
// it reads and writes, as the Qt window does, and carries every new route
// to screen readers through a live region.
class WebPage : private SelectionToolkit
{
public:
    // Takes over the window that the page's markup holds; the page's
    // starter has given the box the focus where it should have it.
    WebPage();

    void Form_Load();

    // The browser's reports, from the page's event listeners. A radio button
    // the user checked (click, tap or Space), and an arrow key on a radio
    // button: true when the page moved the choice itself.
    void buttonChecked(Design::Group group, RowIndex row);
    bool arrowKey(Design::Group group, RowIndex row, const std::string &key);
    // Tab or Shift+Tab on the box (no group) or on a group's button: true
    // when the page moved the focus to the next of its stops itself.
    bool tabKey(std::optional<Design::Group> from, bool backwards);
    // The exact window where it fits whole, else the flowing layout: again
    // whenever the viewport, the fonts or the text's size change.
    void chooseLayout();

    // The box's text exactly as the selection last wrote it, CR LF included,
    // which the textarea itself does not keep.
    const std::string &boxText() const { return exactText; }

private:
    struct Button
    {
        emscripten::val input = emscripten::val::undefined();
        emscripten::val caption = emscripten::val::undefined();
    };
    using ButtonGroup = std::array<Button, routeCount>;
    using ClickProcedure = HeldDescription::ClickProcedure;

    std::string roadCaption(RowIndex row) const override;
    void setRoadBold(RowIndex row, bool bold) override;
    void setSectionBold(RowIndex row, bool bold) override;
    void selectRoad(RowIndex row) override;
    void selectSection(RowIndex row) override;
    std::string descriptionText() const override;
    void setDescriptionText(const std::string &text) override;
    std::string fullRoute(RowIndex row) const override;

    void select(Design::Group group, RowIndex row);
    void nameTheGroups();
    void runClickProcedure(ClickProcedure procedure, RowIndex row);
    void showDescription();
    void announce(const std::string &text);
    static void clearAnnouncement(void *page);
    void fitBoxToText();
    void updateTabStops();
    void focusStop(Design::Group group);
    ButtonGroup &buttons(Design::Group group);
    static ClickProcedure procedureOf(Design::Group group);

    emscripten::val document;
    emscripten::val windowArea = emscripten::val::undefined(); // the window's client area
    ButtonGroup Option1;
    ButtonGroup Option2;
    emscripten::val Text1 = emscripten::val::undefined();
    emscripten::val announcement = emscripten::val::undefined(); // a live region, never seen
    long announcementTimeout = 0; // empties the live region once its route has been told
    emscripten::val printout = emscripten::val::undefined();     // the box's whole text, printed only
    bool exact = true; // the window at the design's pixels, not flowing
    std::vector<std::string> List1; // the full routes, never shown: read by row only
    std::string exactText;          // the box's text as written: a textarea keeps no CR
    LinkedSelection linkedSelection{*this};
    HeldDescription heldDescription;
    bool groupsNamed = false; // the buttons carry their group's name from the first choice
    std::array<RowIndex, 2> tabStops{}; // the button each group is entered at
};
