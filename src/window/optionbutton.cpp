#include "optionbutton.h"

#include <QApplication>
#include <QKeyEvent>

OptionButton::OptionButton(const QString &caption, QWidget *parent)
    : QRadioButton(caption, parent)
{
}

bool OptionButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void OptionButton::keyPressEvent(QKeyEvent *event)
{
    QRadioButton::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default:
        return;
    }
    // Qt has moved the focus to the neighbour, and chosen it too if this
    // button was chosen.
    auto *neighbour = qobject_cast<QRadioButton *>(QApplication::focusWidget());
    if (neighbour && neighbour != this && neighbour->parentWidget() == parentWidget()
        && !neighbour->isChecked())
        neighbour->click();
}
