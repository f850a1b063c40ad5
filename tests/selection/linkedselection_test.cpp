/*
 * Checks that a choice in either button group carries over to the other, and that bold marks,
 * remembered indices and the description box all follow. Each test drives the selection through
 * the fake toolkit and then looks at the toolkit's state, or at its log where the order of calls
 * matters. The selection remembers its last indices itself, apart from what the toolkit holds as
 * selected, so the two can be checked against each other and, after Form_Load, differ.
 */
#include "designtexts.h"
#include "selectionprogram.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Program = SelectionProgram;

// What the box is to hold, from the design's texts typed by hand, not from
// the route table that the fake toolkit serves.
std::string header(RowIndex row)
{
    const DesignTexts &design = designTexts();
    // For row 5 this gives "Магистрала E83 преминава през:" and a line break, the part that stands
    // in the box before the route is added.
    return design.headerBefore + design.roads.at(static_cast<std::size_t>(row)).number
           + design.headerAfter + "\r\n";
}

std::string description(RowIndex row)
{
    return designTexts().description(row);
}

// After a choice of a row from either group: that row selected and bold in
// both groups, every other button normal, both indices on it, and the box
// holding its header and full route with nothing after it.
void expectChosen(const Program &program, RowIndex row)
{
    const FakeToolkit &toolkit = program.toolkit;
    // Every button is compared, not just the chosen one, so a bold mark left behind on an earlier
    // choice is caught.
    for (const FakeToolkit::Group *group : {&toolkit.roads(), &toolkit.sections()}) {
        EXPECT_EQ(group->selected, row);
        for (RowIndex other = 0; other < routeCount; ++other)
            EXPECT_EQ(group->bold[other], other == row) << "button " << other;
    }
    EXPECT_EQ(program.selection.lastRoadIndex(), row);
    EXPECT_EQ(program.selection.lastSectionIndex(), row);
    EXPECT_EQ(toolkit.text(), description(row));
}

} // namespace

TEST(LinkedSelection, StartsWithNothingChosen)
{
    Program program;
    EXPECT_EQ(program.selection.lastRoadIndex(), noRow);
    EXPECT_EQ(program.selection.lastSectionIndex(), noRow);
    EXPECT_EQ(program.toolkit.roads().boldCount(), 0);
    EXPECT_EQ(program.toolkit.sections().boldCount(), 0);
    // The box keeps its first text until a choice is made.
    EXPECT_EQ(program.toolkit.text(), FakeToolkit::initialText);
}

TEST(LinkedSelection, EveryRowChosenFromEitherGroupMarksBothGroups)
{
    for (bool fromRoads : {true, false}) {
        for (RowIndex row = 0; row < routeCount; ++row) {
            SCOPED_TRACE(std::string(fromRoads ? "road" : "section") + " button "
                         + std::to_string(row));
            // Each of the 18 cases starts with nothing chosen, so none can pass on marks left by
            // the one before.
            Program program;
            program.choose(fromRoads, row);
            expectChosen(program, row);
        }
    }
}

TEST(LinkedSelection, RoadChoiceRunsTheSectionProcedureNestedAndWritesTheBoxTwice)
{
    Program program;
    // Gives both groups a bold button on row 5, so that the log shows each procedure taking the
    // old mark off before it sets the new one.
    program.toolkit.clickSection(5);
    program.toolkit.clearLog();

    program.toolkit.clickRoad(3);

    const std::string head = header(3);
    const std::string full = description(3);
    // Selecting section 3 enters Option2_Click(3) at once, in the middle of Option1_Click(3). The
    // nested "select road 3" has no "enter" line after it, because road 3 is already selected. The
    // nested procedure then writes the header, reads it back, fetches the route and writes both
    // together, and the outer one does the same once control returns to it.
    const std::vector<std::string> expected{
        "enter Option1_Click(3)",
        "road 5 normal",
        "road 3 bold",
        "select section 3",
        "enter Option2_Click(3)",
        "section 5 normal",
        "section 3 bold",
        "select road 3",
        "road 3 caption",
        "write text: " + head,
        "read text",
        "route 3",
        "write text: " + full,
        "leave Option2_Click(3)",
        "road 3 caption",
        "write text: " + head,
        "read text",
        "route 3",
        "write text: " + full,
        "leave Option1_Click(3)",
    };
    EXPECT_EQ(program.toolkit.log(), expected);
    expectChosen(program, 3);
}

TEST(LinkedSelection, SectionChoiceRunsTheRoadProcedureNested)
{
    Program program;
    program.toolkit.clickSection(2);

    const std::vector<std::string> &log = program.toolkit.log();
    // Stops the test before the fixed indices below could read past the end of a short log.
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0], "enter Option2_Click(2)");
    EXPECT_EQ(log[1], "section 2 bold");
    EXPECT_EQ(log[2], "select road 2");
    EXPECT_EQ(log[3], "enter Option1_Click(2)");
    EXPECT_EQ(log[4], "road 2 bold");
    EXPECT_EQ(log.back(), "leave Option2_Click(2)");
}

TEST(LinkedSelection, FirstChoiceChangesNoOtherWeight)
{
    Program program;
    program.toolkit.clickRoad(4);
    // With no row remembered there is no button to set back to normal, so the word may not appear
    // in either group.
    for (const std::string &line : program.toolkit.log())
        EXPECT_EQ(line.find("normal"), std::string::npos) << line;
}

TEST(LinkedSelection, TopSectionButtonNamesE83)
{
    // Row 5, "Бяла-Плевен-Ябланица-Ботевград-София", stands in the section
    // group's top slot and in the road group's sixth.
    Program program;
    program.toolkit.clickSection(5);
    expectChosen(program, 5);
    // The whole text is spelled out here, independent of the helpers that put it together from the
    // design's parts.
    EXPECT_EQ(program.toolkit.text(),
              "Магистрала E83 преминава през:\r\nБяла - Плевен - Ябланица - Ботевград - София");
}

TEST(LinkedSelection, ReportedReselectionChangesNothingVisible)
{
    Program program;
    program.toolkit.clickRoad(2);
    program.toolkit.clearLog();

    program.toolkit.clickRoad(2); // a toolkit that reports nothing calls nothing
    EXPECT_TRUE(program.toolkit.log().empty());

    // From here on a click on the selected button does run its procedure.
    program.toolkit.reportsReselection = true;
    for (bool fromRoads : {true, false}) {
        program.toolkit.clearLog();
        program.choose(fromRoads, 2);
        expectChosen(program, 2);
        const std::string own = fromRoads ? "road" : "section";
        const std::vector<std::string> &log = program.toolkit.log();
        ASSERT_GE(log.size(), 3u);
        // The remembered row and the chosen row are the same, so button 2 is first made normal and
        // then bold. The order matters: the other way round the button would end up normal. Entry
        // 0 is the "enter" line.
        EXPECT_EQ(log[1], own + " 2 normal");
        EXPECT_EQ(log[2], own + " 2 bold");
    }
}

TEST(LinkedSelection, NewChoiceReplacesTheText)
{
    Program program;
    // Row 0 has the longest route, 376 characters against 28 for row 8, so any remainder of the
    // old text would show.
    program.toolkit.clickRoad(0);
    program.toolkit.clickSection(8);
    expectChosen(program, 8);
    EXPECT_EQ(program.toolkit.text(),
              "Магистрала E871 преминава през:\r\nСофия - Кюстендил - Куманово");
}

TEST(LinkedSelection, FormLoadForgetsTheBoldButtons)
{
    // Form_Load touches no button: the bold ones stay bold, and the next
    // choice, which no longer knows them, leaves them so.
    Program program;
    program.toolkit.clickRoad(6);
    program.toolkit.clearLog();
    // Both indices return to noRow, while the toolkit still has row 6 selected and bold in each
    // group.
    program.selection.Form_Load();
    EXPECT_EQ(program.selection.lastRoadIndex(), noRow);
    EXPECT_EQ(program.selection.lastSectionIndex(), noRow);
    EXPECT_TRUE(program.toolkit.log().empty());

    program.toolkit.clickRoad(2);
    for (const FakeToolkit::Group *group : {&program.toolkit.roads(), &program.toolkit.sections()}) {
        EXPECT_TRUE(group->bold.at(6));
        EXPECT_TRUE(group->bold.at(2));
        // Rows 6 and 2: the procedures clear just the button they remember, and after Form_Load
        // they remember none.
        EXPECT_EQ(group->boldCount(), 2);
    }
}

TEST(LinkedSelection, LongRandomSequenceKeepsOneBoldButtonPerGroup)
{
    Program program;
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> row(0, routeCount - 1);
    std::bernoulli_distribution fromRoads(0.5);
    // With nine rows, about one step in nine repeats the previous row, and one in ten of those is
    // reported, so some 33 of the 3000 steps run the reselection path.
    std::bernoulli_distribution reportsReselection(0.1);
    for (int step = 0; step < 3000; ++step) {
        program.toolkit.reportsReselection = reportsReselection(random);
        const auto chosen = static_cast<RowIndex>(row(random));
        program.choose(fromRoads(random), chosen);
        // Holds from the first step on, because every step ends with a row chosen. ASSERT stops at
        // the first wrong step, which the message names.
        ASSERT_EQ(program.toolkit.roads().boldCount(), 1) << "step " << step;
        ASSERT_EQ(program.toolkit.sections().boldCount(), 1) << "step " << step;
        ASSERT_EQ(program.toolkit.roads().selected, chosen);
        ASSERT_EQ(program.toolkit.sections().selected, chosen);
        ASSERT_EQ(program.toolkit.text(), description(chosen)) << "step " << step;
    }
}
