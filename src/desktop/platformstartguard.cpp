/*
 * Diverts Qt's messages into a list from construction until release() or destruction, whichever
 * comes first, then restores the former handler and replays them in order. A fatal message in
 * between ends the process with one line chosen by what was held. The handler is a static
 * function, so it finds its object through the file-wide pointer guard, which leaves room for one
 * live guard at a time.
 */
#include "platformstartguard.h"

#include "startupmessages.h"

#include <algorithm>
#include <cstdlib>

namespace {

PlatformStartGuard *guard = nullptr;

std::string orEmpty(const char *text)
{
    return text ? std::string(text) : std::string();
}

} // namespace

PlatformStartGuard::PlatformStartGuard(std::string failureMessage,
                                       std::string missingPlatformMessage)
    : failure(std::move(failureMessage)), missingPlatform(std::move(missingPlatformMessage))
{
    guard = this;
    active = true;
    previous = qInstallMessageHandler(&PlatformStartGuard::handle);
}

PlatformStartGuard::~PlatformStartGuard()
{
    release();
}

void PlatformStartGuard::release()
{
    if (!active)
        return;
    // Cleared first, so the destructor after an explicit release() does nothing and no message
    // goes out twice.
    active = false;
    qInstallMessageHandler(previous);
    guard = nullptr;
    for (const HeldMessage &message : held) {
        // The context keeps bare pointers into the held strings, which therefore have to live
        // until the message is out.
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}

const std::string &PlatformStartGuard::failureMessage() const
{
    // Qt's own words when it found no plugin of the platform's name.
    const bool noSuchPlatform = std::ranges::any_of(held, [](const HeldMessage &message) {
        return message.text.contains(QLatin1String("Could not find the Qt platform plugin"));
    });
    return noSuchPlatform && !missingPlatform.empty() ? missingPlatform : failure;
}

void PlatformStartGuard::handle(QtMsgType type, const QMessageLogContext &context,
                                const QString &text)
{
    if (type == QtFatalMsg) {
        // Nothing of the half-made application is worth tidying up: end here,
        // without the abort that Qt would raise.
        StartupMessages::say(guard->failureMessage());
        std::_Exit(1);
    }
    guard->held.push_back({type, orEmpty(context.category), orEmpty(context.file),
                           orEmpty(context.function), context.line, text});
}
