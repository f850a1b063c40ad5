#include "descriptionbox.h"

#include "textboxlinelayout.h"

#include <QScrollBar>
#include <QTextDocument>

DescriptionBox::DescriptionBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // A document of its own, laid out with the design's line height.
    auto *lines = new QTextDocument(this);
    lines->setDocumentLayout(new TextBoxLineLayout(lines));
    setDocument(lines);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
}

void DescriptionBox::setExactText(const QString &text)
{
    exact = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Through the document, which lays out only what comes into view, when
    // it comes; the widget's setPlainText() would lay it out at once to
    // place the cursor.
    document()->setPlainText(shown);
    // The caret at the start, where a screen reader begins to read the box
    // when it gets the focus; the document leaves it at the end.
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}
