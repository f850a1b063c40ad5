#pragma once

#include "design.h"
#include "helddescription.h"
#include "linkedselection.h"
#include "routetable.h"
#include "selectiontoolkit.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <string_view>

class Announcement;
class DescriptionBox;
class QGroupBox;
class QLabel;
class QRadioButton;
namespace Design {
struct Twips;
}

// The main window: the title label, the road-number group, the section group
// and the description box, built from the fixed design. It gives the linked
// selection the controls it reads and writes.
class Tralmira : public QWidget, private SelectionToolkit
{
    Q_OBJECT

public:
    using ButtonGroup = std::array<QRadioButton *, routeCount>;

    explicit Tralmira(QWidget *parent = nullptr);

    // Called once the window is built, before it is shown.
    void Form_Load();

    QLabel *titleLabel() const { return Label1; }
    QGroupBox *roadFrame() const { return Frame1; }
    QGroupBox *sectionFrame() const { return Frame2; }
    const ButtonGroup &roadButtons() const { return Option1; }
    const ButtonGroup &sectionButtons() const { return Option2; }
    DescriptionBox *descriptionBox() const { return Text1; }
    const QStringList &fullRoutes() const { return List1; }
    const LinkedSelection &selection() const { return linkedSelection; }

protected:
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    std::string roadCaption(RowIndex row) const override;
    void setRoadBold(RowIndex row, bool bold) override;
    void setSectionBold(RowIndex row, bool bold) override;
    void selectRoad(RowIndex row) override;
    void selectSection(RowIndex row) override;
    std::string descriptionText() const override;
    void setDescriptionText(const std::string &text) override;
    std::string fullRoute(RowIndex row) const override;

    using ClickProcedure = HeldDescription::ClickProcedure;

    void runClickProcedure(ClickProcedure procedure, RowIndex row);
    void createControls();
    QGroupBox *createFrame(const QString &caption);
    void createGroup(ButtonGroup &group, QGroupBox *frame, const QString &name,
                     int Route::*slot, std::string_view Route::*caption,
                     const Design::Twips &firstButton, ClickProcedure procedure);
    QRadioButton *createButton(QGroupBox *frame, const QString &name, const QString &caption,
                               const QRect &geometry,
                               ClickProcedure procedure, RowIndex row);
    void applyColours();
    void setTabOrder();
    // The group's selected button, or entry before any choice.
    QWidget *groupFocusStop(const ButtonGroup &group, RowIndex entry) const;
    const ButtonGroup &groupOf(Design::Group group) const;

    QLabel *Label1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    ButtonGroup Option1{};
    QGroupBox *Frame2 = nullptr;
    ButtonGroup Option2{};
    DescriptionBox *Text1 = nullptr;
    QStringList List1; // the full routes, never shown: read by row only
    Announcement *routeAnnouncement = nullptr; // for screen readers, never seen
    LinkedSelection linkedSelection{*this};
    HeldDescription heldDescription;
};
