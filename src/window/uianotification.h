#pragma once

#include <QObject>

class QString;
class QWidget;

// Windows only. UI Automation's clients, Narrator and NVDA among them, speak
// a focused radio button's name but not the text written into a box that has
// no focus, and Qt 6.4 passes them no notification of its own. This has them
// speak a text at once, as a UI Automation notification (Windows 10 version
// 1709 and later), raised from an element of the program's own: a hidden
// child window of the program's window, which nobody sees or reaches with
// the keyboard. It raises nothing where Windows lacks the call or where no
// client listens.
class UiaNotification : public QObject
{
    Q_OBJECT

public:
    // Raises the text from the notifier of owner, made at its first use and
    // gone with owner, which must be a widget of a shown window.
    static void raise(QWidget *owner, const QString &text);

    ~UiaNotification() override;

private:
    explicit UiaNotification(QWidget *owner);
    void notify(const QString &text);

    class Provider;
    Provider *provider = nullptr; // one reference, the notifier's own
    void *hiddenWindow = nullptr; // the child window's HWND
};
