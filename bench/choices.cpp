/*
 * Maps a running choice number to a row and a group, so that the widgets, the fake toolkit and the
 * plain labels all go through one sequence. The labels have no selection code behind them: their
 * descriptions are recorded beforehand through the fake toolkit and then replayed by choice
 * number.
 */
#include "choices.h"

#include "faketoolkit.h"
#include "linkedselection.h"
#include "routetable.h"
#include "textfloor.h"
#include "tralmira.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace {

RowIndex rowOfChoice(int made)
{
    // With nine routes, choices 0 to 4 give rows 0, 5, 1, 6 and 2. As 5 and 9 share no factor, no
    // row returns before all nine are used.
    return static_cast<RowIndex>((made * 5) % routeCount);
}

// Every row from both groups in turn.
constexpr int choicesBeforeRepeating = 2 * routeCount;

} // namespace

void chooseOnWidgets(Tralmira &window, int made)
{
    const auto row = static_cast<std::size_t>(rowOfChoice(made));
    QRadioButton *button = (made % 2 ? window.sectionButtons() : window.roadButtons()).at(row);
    QTest::mouseClick(button, Qt::LeftButton);
    // Delivers the posted repaint request here, so that its cost falls within this choice and not
    // a later one.
    QApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
}

void chooseThroughFake(FakeToolkit &toolkit, int made)
{
    const RowIndex row = rowOfChoice(made);
    if (made % 2)
        toolkit.clickSection(row);
    else
        toolkit.clickRoad(row);
}

std::vector<QString> descriptionsOfChoices()
{
    FakeToolkit toolkit;
    LinkedSelection selection(toolkit);
    toolkit.connect(selection);
    selection.Form_Load();
    std::vector<QString> descriptions;
    for (int made = 0; made < choicesBeforeRepeating; ++made) {
        chooseThroughFake(toolkit, made);
        descriptions.push_back(QString::fromStdString(toolkit.text()));
    }
    return descriptions;
}

void chooseOnTextFloor(TextFloor &floor, const std::vector<QString> &descriptions, int made)
{
    floor.showChoice(rowOfChoice(made), descriptions.at(static_cast<std::size_t>(made)
                                                        % descriptions.size()));
    QApplication::sendPostedEvents(&floor, QEvent::UpdateRequest);
}
