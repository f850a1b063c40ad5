#pragma once

#include <QObject>

class QString;
class QWidget;

// Windows only. UI Automation's clients, Narrator and NVDA among them, speak
// a focused radio button's name but not the text written into a box that has
// no focus, and Qt 6.4 passes them no notification of its own. This has them
// speak a text at once, as a UI Automation notification (Windows 10 version
// 1709 and later), raised from an element of the program's own: a child
// window of one pixel in the corner of the program's window, painted as the
// window is there, which nobody sees or reaches with the keyboard or the
// pointer. It raises nothing where Windows lacks the call or where no
// client listens.
class UiaNotification : public QObject
{
    Q_OBJECT

public:
    // Raises the text from the notifier of owner, made at its first use and
    // gone with owner or with the native window of owner's window, whichever
    // goes first; owner must be a widget of a shown window.
    static void raise(QWidget *owner, const QString &text);

    ~UiaNotification() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit UiaNotification(QWidget *owner);
    void notify(const QString &text);
    void end();

    class Provider;
    Provider *provider = nullptr; // one reference, the notifier's own
    void *hostWindow = nullptr; // the element's child window, an HWND
};
