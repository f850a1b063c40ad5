#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

// Stands guard while the application object connects to the windowing
// system. Where Qt cannot reach it, Qt ends the process with an abort and
// advice to reinstall; under the guard the program prints one line of its
// own instead and exits with status 1: that Qt has no platform of the name
// the user chose, where Qt said so, or else that the windowing system could
// not be reached. Qt's other messages of that time are held back and passed
// on once the connection is made.
class PlatformStartGuard
{
public:
    // missingPlatformMessage: empty where the user chose no platform.
    PlatformStartGuard(std::string failureMessage, std::string missingPlatformMessage);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;

    // The windowing system is reached: messages go their usual way again.
    void release();

private:
    struct HeldMessage
    {
        QtMsgType type;
        std::string category;
        std::string file;
        std::string function;
        int line;
        QString text;
    };

    const std::string &failureMessage() const;
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    std::string failure;
    std::string missingPlatform;
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    bool active = false;
};
