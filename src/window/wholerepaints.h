#pragma once

#include <QObject>

class QWidget;

// Repaints the whole window, every control of it, whenever any area of it is
// to be repainted while its device pixel ratio is not a whole number, as when
// the window is fitted to a screen too small for it. There Qt's Wayland
// backing store clears an area rounded to the compositor's pixels, and Qt
// paints it rounded to device pixels: a row or column at the area's edge is
// cleared and not painted again, and shows as a dark seam. The whole window
// has no such edge, and is painted as when it is first shown.
class WholeRepaints : public QObject
{
    Q_OBJECT

public:
    // Watches the window, and goes with it.
    explicit WholeRepaints(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
};
