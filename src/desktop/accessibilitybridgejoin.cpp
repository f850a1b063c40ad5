#include "accessibilitybridgejoin.h"

#include "accessibilitybuscheck.h"

#include <QAccessible>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Qt's hooks for tools (qhooks_p.h): a table whose entries at these fixed
// places, when set, Qt calls as each QObject is made and destroyed.
QT_BEGIN_NAMESPACE
extern Q_DECL_IMPORT quintptr qtHookData[];
QT_END_NAMESPACE

namespace AccessibilityBridgeJoin {

namespace {

enum HookIndex { HookDataSize = 1, AddQObject = 3, RemoveQObject = 4 };
using ObjectHook = void (*)(QObject *);

// The objects made on the GUI thread while the bridge is made; touched on
// that thread only.
std::vector<QObject *> made;
std::atomic<bool> recording = false;
std::thread::id guiThread;
ObjectHook previousAdd = nullptr;
ObjectHook previousRemove = nullptr;

void added(QObject *object)
{
    if (recording && std::this_thread::get_id() == guiThread)
        made.push_back(object);
    if (previousAdd)
        previousAdd(object);
}

void removed(QObject *object)
{
    if (recording && std::this_thread::get_id() == guiThread)
        std::erase(made, object);
    if (previousRemove)
        previousRemove(object);
}

// Makes the bridge, and finds the object it connects through: the one with
// the slot that takes the bus's address (Qt 6.4's DBusConnection, 6.8's
// QAtSpiDBusConnection).
QObject *makeBridge()
{
    if (qtHookData[HookDataSize] <= RemoveQObject) {
        QAccessible::isActive();
        return nullptr;
    }
    guiThread = std::this_thread::get_id();
    previousAdd = reinterpret_cast<ObjectHook>(qtHookData[AddQObject]);
    previousRemove = reinterpret_cast<ObjectHook>(qtHookData[RemoveQObject]);
    qtHookData[AddQObject] = reinterpret_cast<quintptr>(&added);
    qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(&removed);
    recording = true;
    QAccessible::isActive();
    recording = false;
    qtHookData[AddQObject] = reinterpret_cast<quintptr>(previousAdd);
    qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(previousRemove);
    const auto found = std::ranges::find_if(made, [](const QObject *object) {
        const QMetaObject *meta = object->metaObject();
        return meta->indexOfSlot("connectA11yBus(QString)") >= 0
               && meta->indexOfSignal("enabledChanged(bool)") >= 0;
    });
    QObject *connection = found != made.end() ? *found : nullptr;
    made.clear();
    return connection;
}

} // namespace

void joinWhenAnswered(AccessibilityBusCheck &buses, StartupMessages::Language language,
                      QObject *context)
{
    const QPointer<QObject> connection = makeBridge();
    if (buses.answers() < 0)
        return;
    auto *notifier = new QSocketNotifier(buses.answers(), QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [&buses, language, connection, notifier] {
        notifier->setEnabled(false);
        const std::optional<AccessibilityBusCheck::Answer> answer = buses.takeAnswer();
        buses.joinSessionBusOnDisplay();
        if (buses.joinsLate()) {
            notifier->setEnabled(true);
            return;
        }
        notifier->deleteLater();
        // As Qt takes it on the session bus: only where a screen reader
        // wants it, or the user says always.
        if (!answer || !connection
            || !(answer->wanted || qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")))
            return;
        QMetaObject::invokeMethod(connection, "connectA11yBus", Qt::DirectConnection,
                                  Q_ARG(QString, QString::fromStdString(answer->address)));
        QMetaObject::invokeMethod(connection, "enabledChanged", Qt::DirectConnection,
                                  Q_ARG(bool, true));
        if (buses.saidSomethingSilent())
            StartupMessages::say(StartupMessages::joinedAccessibilityBus(language));
    });
}

} // namespace AccessibilityBridgeJoin
