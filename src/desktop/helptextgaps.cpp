/*
 * Gives Bulgarian wording for a few QCommandLineParser help texts, matched by their exact English
 * source, and returns a null string for everything else.
 */
#include "helptextgaps.h"

#include <cstring>

QString HelpTextGaps::translate(const char *context, const char *sourceText,
                                const char *disambiguation, int n) const
{
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    // The null checks come first because strcmp must not be given a null pointer.
    if (!context || !sourceText || std::strcmp(context, "QCommandLineParser") != 0)
        return {};
    if (std::strcmp(sourceText, "Displays help on commandline options.") == 0)
        return QStringLiteral("Показва помощ за опциите на командния ред.");
    // Qt 6.4's words for --help-all, then Qt 6.8's.
    if (std::strcmp(sourceText, "Displays help including Qt specific options.") == 0
        || std::strcmp(sourceText, "Displays help, including generic Qt options.") == 0)
        return QStringLiteral("Показва помощ заедно с опциите на Qt.");
    // Null, not merely empty: Qt takes an empty non-null string as a finished translation and
    // would show a blank.
    return {};
}

QString HelpTextGaps::qmlDebuggerDescription()
{
    return QStringLiteral("Включва дебъгера на QML/JS на зададен порт. Стойността е във вида"
                          " port:1234[,block]; „block“ кара програмата да чака за връзка.");
}
