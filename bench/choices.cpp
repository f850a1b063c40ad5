#include "choices.h"

#include "faketoolkit.h"
#include "routetable.h"
#include "tralmira.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

void chooseOnWidgets(Tralmira &window, int made)
{
    const auto row = static_cast<std::size_t>((made * 5) % routeCount);
    QRadioButton *button = (made % 2 ? window.sectionButtons() : window.roadButtons()).at(row);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
}

void chooseThroughFake(FakeToolkit &toolkit, int made)
{
    const auto row = static_cast<RowIndex>((made * 5) % routeCount);
    if (made % 2)
        toolkit.clickSection(row);
    else
        toolkit.clickRoad(row);
}
