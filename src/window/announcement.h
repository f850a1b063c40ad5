#pragma once

#include <QLabel>

// What the window tells assistive technology beyond Qt's defaults. A screen
// reader speaks what has the focus, and after a choice the focus stays on
// the chosen button while the route is written into the description box,
// which it does not read unasked. This label, of no size and never seen,
// carries each new route to it as a notification: shown, it is spoken at
// once. It takes no focus.
class Announcement : public QLabel
{
    Q_OBJECT

public:
    explicit Announcement(QWidget *parent);

    // Has the screen reader speak the text now.
    void announce(const QString &text);

    // The roles Qt does not give: the announcement is a notification, and a
    // top-level window is a window (frame), not a plain filler. Once, before
    // the first window is built.
    static void installAccessibleRoles();
};
