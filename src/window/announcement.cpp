#include "announcement.h"

#include <QAccessibleWidget>

#ifdef Q_OS_WIN
#include "windows/uianotification.h"
#endif

namespace {

// A notification, named by what it says: Orca speaks it when it is shown,
// whatever has the focus.
class AccessibleAnnouncement : public QAccessibleWidget
{
public:
    explicit AccessibleAnnouncement(Announcement *announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const Announcement *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

// Qt asks for each class of an object's ancestry in turn, its own first: a
// plain QWidget is asked for once no subclass had an interface of its own.
QAccessibleInterface *accessibleRoles(const QString &className, QObject *object)
{
    if (auto *announcement = qobject_cast<Announcement *>(object))
        return new AccessibleAnnouncement(announcement);
    if (className == QLatin1String("QWidget")) {
        auto *widget = static_cast<QWidget *>(object);
        if (widget->isWindow())
            return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

Announcement::Announcement(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("announcement"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    // Hidden until the first announcement, so that each one is a showing.
    hide();
}

void Announcement::announce(const QString &text)
{
    // A label that is shown already sends nothing when shown again, and a
    // change of name reaches Orca without the new name, which it drops.
    hide();
    QString spoken = text;
    spoken.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(spoken);
    show();
#ifdef Q_OS_WIN
    UiaNotification::raise(this, text); // Qt passes UI Automation no showing
#endif
}

void Announcement::installAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleRoles);
        return true;
    }();
    Q_UNUSED(installed);
}
