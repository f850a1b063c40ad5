/*
 * Runs the selection with a HeldDescription between it and the box, and checks from the toolkit's
 * log that a choice changes the visible text once. During a choice each write appears as "hold
 * text", and the final one as "show text" just before the outermost procedure's "leave" line. The
 * tests clear the log before the choice they examine, or start from a new program, since the log
 * otherwise keeps growing.
 */
#include "designtexts.h"
#include "helddescription.h"
#include "selectionprogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// A front end after start-up that shows the box through a hold.
struct HeldProgram : SelectionProgram
{
    HeldDescription hold;

    // The toolkit keeps a pointer to the hold, which is already constructed when this body runs.
    HeldProgram() { toolkit.showThrough(hold); }

    // The lines of the log that start so.
    std::vector<std::string> logged(const std::string &start) const
    {
        std::vector<std::string> lines;
        std::ranges::copy_if(toolkit.log(), std::back_inserter(lines),
                             [&](const std::string &line) { return line.starts_with(start); });
        return lines;
    }
};

std::string description(RowIndex row)
{
    return designTexts().description(row);
}

} // namespace

TEST(HeldDescription, OutsideAChoiceNothingIsHeld)
{
    HeldDescription hold;
    EXPECT_FALSE(hold.hold("text"));
    EXPECT_FALSE(hold.held());
}

// Both procedures, the nested one too, write the box twice each; the box is
// shown once, with the last text, after the outermost has returned.
TEST(HeldDescription, ChoiceFromEitherGroupShowsTheBoxOnceAtTheEnd)
{
    for (bool fromRoads : {true, false}) {
        for (RowIndex row : {0, 3, 8}) {
            SCOPED_TRACE(std::string(fromRoads ? "road " : "section ") + std::to_string(row));
            // A new program for each case, so that every choice is a real change and runs both
            // procedures.
            HeldProgram program;
            program.choose(fromRoads, row);

            EXPECT_TRUE(program.logged("write text").empty());
            // Two procedures with two writes each, all of them held.
            EXPECT_EQ(program.logged("hold text").size(), 4u);
            EXPECT_EQ(program.logged("show text").size(), 1u);
            const std::string outermost = std::string(fromRoads ? "Option1_Click(" : "Option2_Click(")
                                          + std::to_string(row) + ")";
            const std::vector<std::string> &log = program.toolkit.log();
            // Guards the index below: size() - 2 on a shorter log would wrap round to a huge
            // number.
            ASSERT_GE(log.size(), 2u);
            EXPECT_EQ(log[log.size() - 2], "show text: " + description(row));
            EXPECT_EQ(log.back(), "leave " + outermost);
            EXPECT_EQ(program.toolkit.text(), description(row));
            EXPECT_FALSE(program.hold.held());
        }
    }
}

// The selection reads the box back between its two writes: it is to find
// the header it has just written, not what the box still shows.
TEST(HeldDescription, SelectionReadsBackTheHeldText)
{
    HeldProgram program;
    // Leaves row 2's text in the box, so that reading the box instead of the held text would bring
    // the wrong header into the second write.
    program.toolkit.clickRoad(2);
    program.toolkit.clearLog();

    program.toolkit.clickSection(7);
    const DesignTexts &design = designTexts();
    const std::string header =
        design.headerBefore + design.roads.at(7).number + design.headerAfter + "\r\n";
    // The first pair comes from the nested Option1_Click(7), the second from Option2_Click(7),
    // which writes after the nested call has returned.
    EXPECT_EQ(program.logged("hold text"),
              (std::vector<std::string>{"hold text: " + header, "hold text: " + description(7),
                                        "hold text: " + header, "hold text: " + description(7)}));
    EXPECT_EQ(program.logged("show text"),
              std::vector<std::string>{"show text: " + description(7)});
}

TEST(HeldDescription, ReportedReselectionShowsTheSameTextOnce)
{
    HeldProgram program;
    // Brings both groups to row 4 while reselection is still unreported.
    program.toolkit.clickSection(4);
    program.toolkit.reportsReselection = true;
    for (bool fromRoads : {true, false}) {
        program.toolkit.clearLog();
        program.choose(fromRoads, 4);
        EXPECT_EQ(program.logged("show text"),
                  std::vector<std::string>{"show text: " + description(4)});
        // Two writes, not four: the other group already stands on row 4, and a selection made by
        // code never reports a reselection, so no nested procedure runs.
        EXPECT_EQ(program.logged("hold text").size(), 2u);
    }
}

TEST(HeldDescription, LongRandomSequenceShowsEachChoiceOnce)
{
    HeldProgram program;
    // A fixed seed, so that a failing step can be reached again.
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> row(0, routeCount - 1);
    std::bernoulli_distribution fromRoads(0.5);
    for (int step = 0; step < 500; ++step) {
        const auto chosen = static_cast<RowIndex>(row(random));
        // Must be read before the choice. The road group can speak for both groups, since each
        // choice leaves them on the same row. Choosing that row again calls nothing, so no text is
        // shown, but the box keeps the right one.
        const bool changes = program.toolkit.roads().selected != chosen;
        program.toolkit.clearLog();
        program.choose(fromRoads(random), chosen);
        ASSERT_EQ(program.logged("show text").size(), changes ? 1u : 0u) << "step " << step;
        ASSERT_EQ(program.toolkit.text(), description(chosen)) << "step " << step;
        ASSERT_FALSE(program.hold.held()) << "step " << step;
    }
}
