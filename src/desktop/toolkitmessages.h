#pragma once

#include <QTranslator>

#include <string>

// What Qt says of its own, through one message handler that Qt may call from
// any thread.
namespace ToolkitMessages {

// First in main(). Leaves out the notice of Qt 6.8 and later that it has
// switched a C or POSIX locale to UTF-8, which it would print on every start.
void install();

// While the application object connects to the windowing system: Qt's
// messages are held, and where Qt cannot connect, the program ends with
// status 1 and one line of its own in place of Qt's abort and advice to
// reinstall: missingPlatform where Qt says it has no platform of the name
// the user chose (empty where the user chose none), unreachable otherwise.
void holdWhileConnecting(std::string unreachable, std::string missingPlatform);
// Connected: the held messages go out, and the next ones as they come.
void releaseHeld();

// The lines of --help that Qt's Bulgarian translation leaves in English,
// asked before Qt's own translation.
class HelpTextGaps : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace ToolkitMessages
