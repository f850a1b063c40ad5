#include "groupframe.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

GroupFrame::GroupFrame(const QString &caption, int borderTop, QWidget *parent)
    : QGroupBox(caption, parent), top(borderTop)
{
}

// How far below the top of the rectangle it is given the style draws a group
// box's border: some styles draw it there, others leave room for a caption
// first, by their own measure. Found by drawing the border once, for each
// style and font, into an empty image.
int GroupFrame::styleOwnOffset(const QStyleOptionFrame &border) const
{
    if (measuredStyle == style() && measuredFont == font())
        return measuredOffset;
    const int height = 3 * top + 40;
    QImage probe(border.rect.width(), height, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    {
        QStyleOptionFrame sample = border;
        sample.rect = probe.rect();
        QPainter painter(&probe);
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &sample, &painter, this);
    }
    const int middle = probe.width() / 2;
    int offset = 0;
    while (offset < height && qAlpha(probe.pixel(middle, offset)) == 0)
        ++offset;
    measuredStyle = style();
    measuredFont = font();
    measuredOffset = offset < height ? offset : 0;
    return measuredOffset;
}

void GroupFrame::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);

    // The caption as the style draws it, then the border in its place.
    QStyleOptionGroupBox caption = option;
    caption.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, caption);

    QStyleOptionFrame border;
    border.QStyleOption::operator=(option);
    border.features = option.features;
    border.lineWidth = option.lineWidth;
    border.midLineWidth = option.midLineWidth;
    border.rect = rect();
    const int shift = top - styleOwnOffset(border);
    border.rect = rect().adjusted(0, shift, 0, 0);
    painter.drawPrimitive(QStyle::PE_FrameGroupBox, border);
}
