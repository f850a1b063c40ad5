// A long run of random user actions on the real window: clicks in both
// groups, Space and the arrow keys on the focused button, Tab and Shift+Tab.
// After every action the window must be in a state a choice can leave it in.

#include "descriptionbox.h"
#include "designtexts.h"
#include "routetable.h"
#include "tralmira.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// What the box is to hold: the task statement, or a row's header and route,
// as the design gives them.
QString expectedText(RowIndex row)
{
    const DesignTexts &design = designTexts();
    return QString::fromStdString(row == noRow ? design.taskStatement() : design.description(row));
}

// 100,000 actions in all, shared by shards that CTest runs side by side,
// each with a seed of its own.
constexpr int shardCount = 4;

int actionCount()
{
    const char *set = std::getenv("TRALMIRA_SOAK_ACTIONS");
    return (set ? std::atoi(set) : 100000) / shardCount;
}

// What a choice leaves behind; an empty string when all is well.
std::string brokenInvariant(const Tralmira &window)
{
    const RowIndex row = window.selection().lastRoadIndex();
    if (window.selection().lastSectionIndex() != row)
        return "the remembered indices differ";
    if (QApplication::topLevelWidgets().size() != 1 || !window.isVisible())
        return "another window appeared";
    QWidget *focused = QApplication::focusWidget();
    const auto &roads = window.roadButtons();
    const auto &sections = window.sectionButtons();
    if (focused != window.descriptionBox() && std::ranges::find(roads, focused) == roads.end()
        && std::ranges::find(sections, focused) == sections.end())
        return "the focus left the window's controls";

    for (const auto *group : {&roads, &sections}) {
        for (RowIndex other = 0; other < routeCount; ++other) {
            const QRadioButton *button = group->at(static_cast<std::size_t>(other));
            if (button->font().bold() != (other == row))
                return "button " + std::to_string(other) + " has the wrong weight";
            if (button->isChecked() != (other == row))
                return "button " + std::to_string(other) + " has the wrong selection";
        }
    }
    if (window.descriptionBox()->exactText() != expectedText(row))
        return "the description box does not hold the row's text";
    return {};
}

} // namespace

class Soak : public ::testing::TestWithParam<int>
{
};

TEST_P(Soak, RandomUserActionsKeepTheLinkedState)
{
    Tralmira window;
    window.Form_Load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    std::mt19937 random(1812 + static_cast<unsigned>(GetParam()));
    std::discrete_distribution<int> kind({40, 10, 25, 25});
    std::uniform_int_distribution<int> row(0, routeCount - 1);
    std::bernoulli_distribution either(0.5);

    // What the run reached: the rows each kind of choice made, and how often
    // Tab moved the focus, so that a run whose actions did nothing fails.
    std::array<bool, routeCount> chosenByClick{};
    std::array<bool, routeCount> chosenByKey{};
    int focusMoves = 0;

    const int count = actionCount();
    for (int step = 0; step < count; ++step) {
        QWidget *focused = QApplication::focusWidget();
        const RowIndex before = window.selection().lastRoadIndex();
        RowIndex expected = noRow;
        const int action = kind(random);
        switch (action) {
        case 0: {
            expected = static_cast<RowIndex>(row(random));
            QRadioButton *target = (either(random) ? window.roadButtons() : window.sectionButtons())
                                       .at(static_cast<std::size_t>(expected));
            QTest::mouseClick(target, Qt::LeftButton, {},
                              QPoint(1 + row(random) * (target->width() - 2) / 8, 10));
            break;
        }
        case 1:
            QTest::keyClick(focused, Qt::Key_Space);
            break;
        case 2:
            QTest::keyClick(focused, either(random) ? Qt::Key_Up : Qt::Key_Down);
            break;
        default:
            QTest::keyClick(focused, Qt::Key_Tab, either(random) ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
        const std::string broken = brokenInvariant(window);
        ASSERT_EQ(broken, "") << "after action " << step;
        const RowIndex after = window.selection().lastRoadIndex();
        if (expected != noRow) {
            ASSERT_EQ(after, expected) << "after action " << step;
            chosenByClick.at(static_cast<std::size_t>(after)) = true;
        } else if (action == 3) {
            ASSERT_EQ(after, before) << "Tab changed the choice, after action " << step;
            focusMoves += QApplication::focusWidget() != focused;
        } else if (after != before) {
            chosenByKey.at(static_cast<std::size_t>(after)) = true;
        }
    }
    auto all = [](const std::array<bool, routeCount> &rows) { return std::ranges::count(rows, true); };
    EXPECT_EQ(all(chosenByClick), routeCount) << "rows chosen with the mouse";
    EXPECT_EQ(all(chosenByKey), routeCount) << "rows chosen with Space and the arrows";
    EXPECT_GT(focusMoves, 0) << "Tab never moved the focus";
    RecordProperty("focus_moves", focusMoves);
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, shardCount));
