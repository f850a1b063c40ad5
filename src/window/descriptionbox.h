#pragma once

#include <QPlainTextEdit>

// The read-only description box. Qt's text widgets keep line breaks as they
// show them, not as they were given, so the box holds the text exactly as it
// was set (CR LF included) and shows it with real line breaks.
class DescriptionBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DescriptionBox(QWidget *parent = nullptr);

    void setExactText(const QString &text);
    QString exactText() const { return exact; }

private:
    QString exact;
};
