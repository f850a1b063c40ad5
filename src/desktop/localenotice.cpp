/*
 * Puts a filter in front of Qt's message output: one handler drops the UTF-8 locale warning and
 * hands every other message to the handler it replaced, kept in passOn.
 */
#include "localenotice.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler passOn = nullptr;

void dropLocaleSwitchNotice(QtMsgType type, const QMessageLogContext &context,
                            const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("Detected locale \""))
        && text.contains(QLatin1String("Qt depends on a UTF-8 locale, and has switched to")))
        return;
    passOn(type, context, text);
}

} // namespace

void quietLocaleSwitchNotice()
{
    passOn = qInstallMessageHandler(&dropLocaleSwitchNotice);
}
