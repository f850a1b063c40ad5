/*
 * Stands between Qt and its former message handler, and fills gaps in Qt's Bulgarian help texts.
 * handle() drops the locale notice, then either passes a message on or, between
 * holdWhileConnecting() and releaseHeld(), stores a copy; a fatal message in that span prints one
 * line and ends the process with status 1. install() has to run first, since it sets passOn and
 * nothing is held without the handler.
 */
#include "toolkitmessages.h"

#include "startupmessages.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace ToolkitMessages {

namespace {

struct HeldMessage
{
    QtMsgType type;
    std::string category;
    std::string file;
    std::string function;
    int line;
    QString text;
};

std::string orEmpty(const char *text)
{
    return text ? std::string(text) : std::string();
}

// Protects holding, held and the two lines below, as messages may come from several threads;
// passOn is set by install() and read without it.
std::mutex guarded;
bool holding = false;
std::vector<HeldMessage> held;
std::string unreachableLine;
std::string missingPlatformLine;
QtMessageHandler passOn = nullptr;

bool isLocaleSwitchNotice(QtMsgType type, const QString &text)
{
    return type == QtWarningMsg && text.startsWith(QLatin1String("Detected locale \""))
           && text.contains(QLatin1String("Qt depends on a UTF-8 locale, and has switched to"));
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (isLocaleSwitchNotice(type, text))
        return;
    std::unique_lock lock(guarded);
    if (!holding) {
        // Released before passing on, so a slow handler does not block other threads and one that
        // logs again does not lock the mutex twice.
        lock.unlock();
        passOn(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        // Qt's own words where it found no plugin of the platform's name.
        const bool noSuchPlatform = std::ranges::any_of(held, [](const HeldMessage &message) {
            return message.text.contains(QLatin1String("Could not find the Qt platform plugin"));
        });
        StartupMessages::say(noSuchPlatform && !missingPlatformLine.empty() ? missingPlatformLine
                                                                            : unreachableLine);
        // Nothing of the half-made application is worth tidying up.
        std::_Exit(1);
    }
    // The context's pointers may be null and need not outlive this call, so their text is copied.
    held.push_back({type, orEmpty(context.category), orEmpty(context.file),
                    orEmpty(context.function), context.line, text});
}

} // namespace

void install()
{
    passOn = qInstallMessageHandler(&handle);
}

void holdWhileConnecting(std::string unreachable, std::string missingPlatform)
{
    const std::lock_guard lock(guarded);
    unreachableLine = std::move(unreachable);
    missingPlatformLine = std::move(missingPlatform);
    holding = true;
}

void releaseHeld()
{
    std::vector<HeldMessage> released;
    {
        const std::lock_guard lock(guarded);
        holding = false;
        // Taken out under the lock but printed after it, so passOn does not run with the mutex
        // held.
        released.swap(held);
    }
    for (const HeldMessage &message : released) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        passOn(message.type, context, message.text);
    }
}

QString HelpTextGaps::translate(const char *context, const char *sourceText,
                                const char *disambiguation, int n) const
{
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (!context || !sourceText || std::strcmp(context, "QCommandLineParser") != 0)
        return {};
    if (std::strcmp(sourceText, "Displays help on commandline options.") == 0)
        return QStringLiteral("Показва помощ за опциите на командния ред.");
    // Qt 6.4's words for --help-all, then Qt 6.8's.
    if (std::strcmp(sourceText, "Displays help including Qt specific options.") == 0
        || std::strcmp(sourceText, "Displays help, including generic Qt options.") == 0)
        return QStringLiteral("Показва помощ заедно с опциите на Qt.");
    // A null string makes Qt go on to the next installed translator.
    return {};
}

} // namespace ToolkitMessages
