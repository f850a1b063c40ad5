/*
 * Lays out every text of the window once, as labels that are direct children of this widget, and
 * keeps pointers to those a choice changes. The constructor fills both arrays by row, not by slot,
 * so showChoice reaches a road and its section with one index.
 */
#include "textfloor.h"

#include "routetable.h"
#include "windowdesign.h"

#include <QLabel>

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void setBold(QLabel *label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

} // namespace

TextFloor::TextFloor()
{
    using namespace WindowDesign;
    setWindowTitle(windowTitle());
    // Set before the labels are made, so that they inherit it and setBold changes the weight
    // alone.
    setFont(WindowDesign::font());
    setFixedSize(toPixels(clientArea).size());

    addText(labelCaption(), toPixels(WindowDesign::Label1));
    const QRect roadFrame = toPixels(WindowDesign::Frame1);
    const QRect sectionFrame = toPixels(WindowDesign::Frame2);
    addText(roadFrameCaption(), roadFrame);
    addText(sectionFrameCaption(), sectionFrame);
    for (RowIndex row = 0; row < routeCount; ++row) {
        const Route &route = routeAt(row);
        const auto index = static_cast<std::size_t>(row);
        // The design places buttons inside their frame, but there is no frame widget here, so its
        // corner is added: road slot 3 is at (16, 60) in a frame at (8, 32), hence at (24, 92).
        roads[index] = addText(fromUtf8(route.roadNumber),
                               toPixels(atSlot(WindowDesign::Option1, route.roadSlot))
                                   .translated(roadFrame.topLeft()));
        sections[index] = addText(fromUtf8(route.section),
                                  toPixels(atSlot(WindowDesign::Option2, route.sectionSlot))
                                      .translated(sectionFrame.topLeft()));
    }
    QString statement = taskStatement();
    statement.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    description = addText(statement, toPixels(WindowDesign::Text1));
    description->setWordWrap(true);
}

void TextFloor::showChoice(RowIndex row, const QString &text)
{
    // Before the first choice nothing is bold. The old row is reset before the new one is set, so
    // choosing the same row again leaves it bold.
    if (chosen != noRow) {
        setBold(roads.at(static_cast<std::size_t>(chosen)), false);
        setBold(sections.at(static_cast<std::size_t>(chosen)), false);
    }
    chosen = row;
    setBold(roads.at(static_cast<std::size_t>(row)), true);
    setBold(sections.at(static_cast<std::size_t>(row)), true);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    description->setText(shown);
}

QLabel *TextFloor::addText(const QString &text, const QRect &place)
{
    // The parent owns the label and deletes it; the stored pointers own nothing.
    auto *label = new QLabel(text, this);
    // A QLabel centres its text vertically by default, which would put a frame's caption halfway
    // down the frame's full height.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}
