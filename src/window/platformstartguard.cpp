/*
 * Takes over Qt's message handler from construction until release() or destruction, and holds back
 * what is not fatal. A fatal message prints the prepared failure line and ends the process with
 * status 1, the held messages unprinted; otherwise release() replays them in order to the previous
 * handler.
 */
#include "platformstartguard.h"

#include <cstdio>
#include <cstdlib>

namespace {

PlatformStartGuard *guard = nullptr;

std::string orEmpty(const char *text)
{
    return text ? std::string(text) : std::string();
}

} // namespace

PlatformStartGuard::PlatformStartGuard(std::string failureMessage)
    : failure(std::move(failureMessage))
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
    active = false;
    // Before the replay: qt_message_output() calls the installed handler, which would otherwise
    // append to the list being walked.
    qInstallMessageHandler(previous);
    guard = nullptr;
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}

void PlatformStartGuard::handle(QtMsgType type, const QMessageLogContext &context,
                                const QString &text)
{
    if (type == QtFatalMsg) {
        // Nothing of the half-made application is worth tidying up: end here,
        // without the abort that Qt would raise.
        std::fprintf(stderr, "%s\n", guard->failure.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Copied, as the context's pointers need not outlive this call; null ones become empty
    // strings.
    guard->held.push_back({type, orEmpty(context.category), orEmpty(context.file),
                           orEmpty(context.function), context.line, text});
}
