#pragma once

#include <QTranslator>

// The lines of --help that Qt's Bulgarian translation leaves in English,
// in Bulgarian. Asked before Qt's own translation, it answers only those.
class HelpTextGaps : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

    // The description of Qt's own --qmljsdebugger option, which Qt writes
    // without asking any translation.
    static QString qmlDebuggerDescription();
};
