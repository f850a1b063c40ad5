#pragma once

#include "routetable.h"

#include <QWidget>

#include <array>

class QLabel;

// The floor under the window's costs: a bare Qt window that shows the same
// texts in the same faces and places as Tralmira, each as a plain label. It
// shapes and rasterises every glyph Tralmira shows, but builds, polishes and
// draws none of the platform style's controls, so whatever Tralmira costs
// beyond it is what its controls add.
class TextFloor : public QWidget
{
public:
    TextFloor();

    // What a choice changes in text: the chosen row's captions in bold, the
    // last one's in regular, and the description's new text.
    void showChoice(RowIndex row, const QString &description);

private:
    QLabel *addText(const QString &text, const QRect &place);

    std::array<QLabel *, routeCount> roads{};
    std::array<QLabel *, routeCount> sections{};
    QLabel *description = nullptr;
    RowIndex chosen = noRow;
};
