#include "tralmira.h"

#include "announcement.h"
#include "descriptionbox.h"
#include "groupframe.h"
#include "optionbutton.h"
#include "wholerepaints.h"
#include "windowdesign.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

void paintBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A control's fixed background, and text that reads on it: the platform's
// colours where they do. Some styles draw a frame's caption in the text
// colour, which its buttons must not take for their check marks.
void colourControl(QWidget *control, const QColor &background, const QPalette &platform)
{
    using WindowDesign::readableText;
    QPalette palette = control->palette();
    palette.setColor(control->backgroundRole(), background);
    palette.setColor(QPalette::WindowText,
                     readableText(platform.color(QPalette::WindowText), background));
    palette.setColor(QPalette::Text, qobject_cast<QGroupBox *>(control)
                                         ? readableText(platform.color(QPalette::Text), background)
                                         : platform.color(QPalette::Text));
    if (palette != control->palette() || !control->testAttribute(Qt::WA_SetPalette))
        control->setPalette(palette);
    control->setAutoFillBackground(true);
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The button's own font, changed: no other control's weight changes with it.
void setBold(QRadioButton *button, bool bold)
{
    QFont font = button->font();
    font.setBold(bold);
    button->setFont(font);
}

QRadioButton *at(const Tralmira::ButtonGroup &group, RowIndex row)
{
    return group.at(static_cast<std::size_t>(row));
}

} // namespace

Tralmira::Tralmira(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    Announcement::installAccessibleRoles();
    setObjectName(QStringLiteral("Tralmira"));
    setWindowTitle(WindowDesign::windowTitle());
    setWindowIcon(QIcon(QStringLiteral(":/tralmira.png")));
    setFont(WindowDesign::font());
    paintBackground(this, WindowDesign::windowColour);
    setFixedSize(WindowDesign::toPixels(WindowDesign::clientArea).size());
    // Fitted to a small screen, the window is shown at a fractional scale.
    new WholeRepaints(this);

    createControls();
    applyColours();
    setTabOrder();
    Text1->setFocus();

    // The area that panels and the task bar leave free on X11 and Windows;
    // the whole output on Wayland, which tells a program nothing of panels
    // and places its windows itself.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
}

void Tralmira::Form_Load()
{
    linkedSelection.Form_Load();
}

// Every control gets its own copy of the window's font, so that making one
// button bold changes that button alone.
void Tralmira::createControls()
{
    using namespace WindowDesign;

    Label1 = new QLabel(labelCaption(), this);
    Label1->setObjectName(QStringLiteral("Label1(0)"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(font());
    Label1->setGeometry(toPixels(WindowDesign::Label1));

    Frame1 = createFrame(roadFrameCaption());
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(toPixels(WindowDesign::Frame1));

    Frame2 = createFrame(sectionFrameCaption());
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(toPixels(WindowDesign::Frame2));

    createGroup(Option1, Frame1, QStringLiteral("Option1(%1)"), &Route::roadSlot,
                &Route::roadNumber, WindowDesign::Option1, &LinkedSelection::Option1_Click);
    createGroup(Option2, Frame2, QStringLiteral("Option2(%1)"), &Route::sectionSlot,
                &Route::section, WindowDesign::Option2, &LinkedSelection::Option2_Click);
    for (RowIndex row = 0; row < routeCount; ++row)
        List1.append(fromUtf8(routeAt(row).fullRoute));

    Text1 = new DescriptionBox(this);
    Text1->setObjectName(QStringLiteral("Text1(0)"));
    Text1->setAccessibleName(WindowDesign::descriptionBoxName());
    Text1->setFont(font());
    Text1->setGeometry(toPixels(WindowDesign::Text1));
    Text1->setExactText(taskStatement());

    routeAnnouncement = new Announcement(this);
}

void Tralmira::runClickProcedure(ClickProcedure procedure, RowIndex row)
{
    if (const auto text = heldDescription.run(linkedSelection, procedure, row)) {
        const QString description = QString::fromStdString(*text);
        Text1->setExactText(description);
        routeAnnouncement->announce(description);
    }
}

QGroupBox *Tralmira::createFrame(const QString &caption)
{
    auto *frame = new GroupFrame(caption, WindowDesign::frameBorderTop / WindowDesign::twipsPerPixel,
                                 this);
    frame->setFont(WindowDesign::font());
    return frame;
}

// Again whenever the platform's colours change, as when the desktop turns to
// its dark colour scheme at dusk.
void Tralmira::applyColours()
{
    using namespace WindowDesign;
    const QPalette platform = palette();
    colourControl(Label1, labelColour, platform);
    colourControl(Frame1, roadFrameColour, platform);
    colourControl(Frame2, sectionFrameColour, platform);
    for (QRadioButton *button : Option1)
        colourControl(button, roadButtonColour, platform);
    for (QRadioButton *button : Option2)
        colourControl(button, sectionButtonColour, platform);
}

void Tralmira::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new application palette reaches the window as a change of its own
    // palette. The window's own background is set before its controls exist.
    if (event->type() == QEvent::PaletteChange && Label1)
        applyColours();
}

// The nine buttons of a group, each at its row's index and named after it,
// made from the top down: assistive technology lists a frame's buttons in
// the order they were made, and a screen reader's user should meet them in
// the order on the screen.
void Tralmira::createGroup(ButtonGroup &group, QGroupBox *frame, const QString &name,
                           int Route::*slot, std::string_view Route::*caption,
                           const Design::Twips &firstButton, ClickProcedure procedure)
{
    for (RowIndex row : Design::rowsFromTheTop(slot)) {
        const Route &route = routeAt(row);
        group.at(static_cast<std::size_t>(row)) =
            createButton(frame, name.arg(row), fromUtf8(route.*caption),
                         WindowDesign::toPixels(WindowDesign::atSlot(firstButton, route.*slot)),
                         procedure, row);
    }
}

// A button of a group, whose selection runs the group's click procedure.
QRadioButton *Tralmira::createButton(QGroupBox *frame, const QString &name, const QString &caption,
                                     const QRect &geometry,
                                     ClickProcedure procedure, RowIndex row)
{
    auto *button = new OptionButton(caption, frame);
    button->setObjectName(name);
    button->setFont(WindowDesign::font());
    button->setGeometry(geometry);
    connect(button, &QRadioButton::toggled, this, [this, procedure, row](bool selected) {
        if (selected)
            runClickProcedure(procedure, row);
    });
    return button;
}

void Tralmira::setTabOrder()
{
    // The chain follows the screen: the box, then each group from its top
    // button down. Tab itself goes by focusNextPrevChild below.
    QWidget *previous = Text1;
    for (const WindowDesign::FocusStop &stop : WindowDesign::focusOrder) {
        const ButtonGroup &group = groupOf(stop.group);
        for (const RowIndex row : Design::rowsFromTheTop(Design::slotOf(stop.group))) {
            QWidget::setTabOrder(previous, at(group, row));
            previous = at(group, row);
        }
    }
}

// Tab moves between three stops: the description box and the two groups, in
// the focus order. A group is entered at its selected button, or, before any
// choice, at the row the focus order gives; the arrow keys move inside it.
// Qt alone would enter at the button that last had the focus, or visit every
// button.
bool Tralmira::focusNextPrevChild(bool next)
{
    std::array<QWidget *, 1 + WindowDesign::focusOrder.size()> stops{Text1};
    std::size_t current = stops.size();
    QWidget *focused = focusWidget();
    if (focused == Text1)
        current = 0;
    for (std::size_t i = 0; i < WindowDesign::focusOrder.size(); ++i) {
        const WindowDesign::FocusStop &stop = WindowDesign::focusOrder.at(i);
        const ButtonGroup &group = groupOf(stop.group);
        stops.at(i + 1) = groupFocusStop(group, stop.row);
        if (std::ranges::find(group, focused) != group.end())
            current = i + 1;
    }

    const std::size_t count = stops.size();
    const std::size_t target = current == count ? (next ? 0 : count - 1)
                                                : (current + (next ? 1 : count - 1)) % count;
    stops.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget *Tralmira::groupFocusStop(const ButtonGroup &group, RowIndex entry) const
{
    for (QRadioButton *button : group)
        if (button->isChecked())
            return button;
    return at(group, entry);
}

const Tralmira::ButtonGroup &Tralmira::groupOf(Design::Group group) const
{
    return group == Design::Group::Roads ? Option1 : Option2;
}

std::string Tralmira::roadCaption(RowIndex row) const
{
    return at(Option1, row)->text().toStdString();
}

void Tralmira::setRoadBold(RowIndex row, bool bold)
{
    setBold(at(Option1, row), bold);
}

void Tralmira::setSectionBold(RowIndex row, bool bold)
{
    setBold(at(Option2, row), bold);
}

// A radio button reports its selection through toggled() before setChecked()
// returns, and only when it was not selected: the click procedure of its
// group has run by the time these return.
void Tralmira::selectRoad(RowIndex row)
{
    at(Option1, row)->setChecked(true);
}

void Tralmira::selectSection(RowIndex row)
{
    at(Option2, row)->setChecked(true);
}

std::string Tralmira::descriptionText() const
{
    if (const auto &held = heldDescription.held())
        return *held;
    return Text1->exactText().toStdString();
}

void Tralmira::setDescriptionText(const std::string &text)
{
    if (!heldDescription.hold(text))
        Text1->setExactText(QString::fromStdString(text));
}

std::string Tralmira::fullRoute(RowIndex row) const
{
    return List1.at(row).toStdString();
}
