#include "wholerepaints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cmath>

WholeRepaints::WholeRepaints(QWidget *window)
    : QObject(window)
    , window(window)
{
    window->installEventFilter(this);
}

// Qt paints what has changed when the window takes an update request. Every
// control is marked changed before it does; a control that is repainted on
// its own paints over its parent, which a repaint of the window alone would
// leave out. A request that this marking posts is answered by the one at
// hand, and would otherwise come back here and mark everything again.
bool WholeRepaints::eventFilter(QObject *watched, QEvent *event)
{
    // Hidden or unmapped, the window is painted whole when it is shown.
    if (watched != window || event->type() != QEvent::UpdateRequest || !window->isVisible()
        || !window->testAttribute(Qt::WA_Mapped) || !window->updatesEnabled())
        return false;
    const qreal ratio = window->devicePixelRatio();
    if (ratio == std::round(ratio))
        return false;
    window->update();
    for (QWidget *control : window->findChildren<QWidget *>())
        control->update();
    QCoreApplication::removePostedEvents(window, QEvent::UpdateRequest);
    return false;
}
