#include "textboxlinelayout.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QTextBlock>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>
#include <cmath>

TextBoxLineLayout::TextBoxLineLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
}

// From the font's OS/2 table, which Windows lays text out by: its ascent and
// descent above and below the baseline in font units. Qt's metrics of the
// same font are rounded differently by each release, so they are the
// fallback for a font without the table only.
int TextBoxLineLayout::lineHeight(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    double ascent = 0;
    double descent = 0;
    if (os2.size() >= 78 && raw.unitsPerEm() > 0) {
        const double pixelsPerUnit = raw.pixelSize() / raw.unitsPerEm();
        ascent = qFromBigEndian<quint16>(os2.constData() + 74) * pixelsPerUnit;
        descent = qFromBigEndian<quint16>(os2.constData() + 76) * pixelsPerUnit;
    }
    if (ascent <= 0) {
        const QFontMetricsF qtMetrics(font);
        ascent = qtMetrics.ascent();
        descent = qtMetrics.descent();
    }
    return static_cast<int>(std::ceil(ascent)) + static_cast<int>(std::ceil(descent));
}

int TextBoxLineLayout::lineHeight() const
{
    const QFont font = document()->defaultFont();
    if (measuredHeight == 0 || font != measuredFont) {
        measuredFont = font;
        measuredHeight = lineHeight(font);
    }
    return measuredHeight;
}

// Each line one line height below the one before. Inside its line the text
// stays where Qt puts it, as each release draws its glyphs to match its own
// metrics.
void TextBoxLineLayout::placeLines(const QTextBlock &block) const
{
    const int height = lineHeight();
    QTextLayout *layout = block.layout();
    for (int index = 0; index < layout->lineCount(); ++index) {
        QTextLine line = layout->lineAt(index);
        line.setPosition(QPointF(line.x(), index * height));
    }
}

QRectF TextBoxLineLayout::blockBoundingRect(const QTextBlock &block) const
{
    // Qt's layout lays the block out here when it has not yet, and lays it
    // out again, with its own line places, whenever the box's width changes:
    // every view of the box asks for the block's rectangle before it draws or
    // scrolls, so the lines are placed here, each time.
    QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (!block.isValid() || !block.isVisible())
        return rect;
    placeLines(block);
    const qreal margin = block.next().isValid() ? 0 : document()->documentMargin();
    rect.setHeight(block.layout()->lineCount() * lineHeight() + margin);
    return rect;
}
