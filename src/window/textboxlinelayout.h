#pragma once

#include <QFont>
#include <QPlainTextDocumentLayout>

// The description box's lines as a Windows text box lays them out: the
// font's Windows ascent and descent, each rounded up to whole pixels, make
// one line (19 px for the design's serif at 12 pt). Qt's own plain-text
// layout takes the line's height from Qt's font metrics, which from Qt 6.8
// on leave out the font's line gap: there the box would show its lines 18 px
// apart, with a seventh one cut at the bottom. Only the lines' places are
// this layout's: the words and their breaks stay Qt's.
class TextBoxLineLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit TextBoxLineLayout(QTextDocument *document);

    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // The height of one line in the font's pixels.
    static int lineHeight(const QFont &font);

private:
    void placeLines(const QTextBlock &block) const;
    int lineHeight() const;

    mutable QFont measuredFont;
    mutable int measuredHeight = 0;
};
