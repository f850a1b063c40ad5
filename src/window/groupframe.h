#pragma once

#include <QGroupBox>

// A group's frame with its border where the window's design puts it, below
// the caption, whatever the style would choose. Qt's styles place a group
// box's border by their own font metrics, which differ between Qt releases
// (6.8's Fusion border starts 1 px higher than 6.4's); the border's look
// stays the style's.
class GroupFrame : public QGroupBox
{
    Q_OBJECT

public:
    GroupFrame(const QString &caption, int borderTop, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int styleOwnOffset(const QStyleOptionFrame &border) const;

    int top;
    mutable const QStyle *measuredStyle = nullptr;
    mutable QFont measuredFont;
    mutable int measuredOffset = 0;
};
