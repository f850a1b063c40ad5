// A long run of random user actions on the real window: clicks in both
// groups, Space and the arrow keys on the focused button, Tab and Shift+Tab.
// After every action the window must be in a state a choice can leave it in.

#include "descriptionbox.h"
#include "routetable.h"
#include "tralmira.h"
#include "windowdesign.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

QString description(RowIndex row)
{
    const Route &route = routeAt(row);
    return QStringLiteral("Магистрала ")
           + QString::fromUtf8(route.roadNumber.data(), static_cast<qsizetype>(route.roadNumber.size()))
           + QStringLiteral(" преминава през:\r\n")
           + QString::fromUtf8(route.fullRoute.data(), static_cast<qsizetype>(route.fullRoute.size()));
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
    const QString expected = row == noRow ? WindowDesign::taskStatement() : description(row);
    if (window.descriptionBox()->exactText() != expected)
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

    const int count = actionCount();
    int clicks = 0, keys = 0, tabs = 0;
    for (int step = 0; step < count; ++step) {
        QWidget *focused = QApplication::focusWidget();
        RowIndex expected = noRow;
        switch (kind(random)) {
        case 0: {
            expected = static_cast<RowIndex>(row(random));
            QRadioButton *target = (either(random) ? window.roadButtons() : window.sectionButtons())
                                       .at(static_cast<std::size_t>(expected));
            QTest::mouseClick(target, Qt::LeftButton, {},
                              QPoint(1 + row(random) * (target->width() - 2) / 8, 10));
            ++clicks;
            break;
        }
        case 1:
            QTest::keyClick(focused, Qt::Key_Space);
            ++keys;
            break;
        case 2:
            QTest::keyClick(focused, either(random) ? Qt::Key_Up : Qt::Key_Down);
            ++keys;
            break;
        default:
            QTest::keyClick(focused, Qt::Key_Tab, either(random) ? Qt::ShiftModifier : Qt::NoModifier);
            ++tabs;
            break;
        }
        const std::string broken = brokenInvariant(window);
        ASSERT_EQ(broken, "") << "after action " << step;
        if (expected != noRow) {
            ASSERT_EQ(window.selection().lastRoadIndex(), expected) << "after action " << step;
        }
    }
    EXPECT_EQ(clicks + keys + tabs, count);
    RecordProperty("clicks", clicks);
    RecordProperty("keys", keys);
    RecordProperty("tabs", tabs);
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, shardCount));
