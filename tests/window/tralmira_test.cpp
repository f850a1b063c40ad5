/*
 * Checks the program's window inside the test process, comparing its layout, fonts, colours, texts
 * and behaviour with the design's figures and texts. The fixture builds, loads, shows and
 * activates a fresh window before each test; activation matters because simulated keys go to the
 * widget that holds the focus, and an inactive window has none. Helpers turn a row index into the
 * design's texts or into a button, so the tests speak of rows even where the section buttons stand
 * in another order. Tests that make a choice by mouse or key mostly finish in one shared check,
 * which compares both groups, the remembered indices and the description box with the expected
 * row.
 */
#include "descriptionbox.h"
#include "designpixels.h"
#include "designtexts.h"
#include "routetable.h"
#include "textboxlinelayout.h"
#include "tralmira.h"
#include "tralmiraapplication.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// For GoogleTest's messages, which look for it beside QString.
std::ostream &operator<<(std::ostream &out, const QString &string)
{
    // The conversion gives UTF-8, so Cyrillic texts stay readable in a failure message.
    return out << string.toStdString();
}

namespace {

QString text(std::string_view utf8)
{
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The design's texts, typed by hand: what the window is to show.
const DesignTexts::Road &designed(RowIndex row)
{
    // The checked access throws on an index outside the table, so a wrong row stops the test
    // instead of reading foreign memory.
    return designTexts().roads.at(static_cast<std::size_t>(row));
}

QString description(RowIndex row)
{
    return text(designTexts().description(row));
}

QRadioButton *button(const Tralmira::ButtonGroup &group, RowIndex row)
{
    // Both groups are indexed by row, not by place on the screen: index 1 in the section group is
    // the button in slot 9.
    return group.at(static_cast<std::size_t>(row));
}

// The row whose button stands in a slot of the section group.
RowIndex sectionRowAt(int slot)
{
    // Slots count from 1 at the top. Row 1 has section slot 9, so asking for slot 9 gives 1.
    for (RowIndex row = 0; row < routeCount; ++row)
        if (designed(row).sectionSlot == slot)
            return row;
    // No row stands in that slot. The result must not be handed to button() or designed(), which
    // need a real row.
    return noRow;
}

// Holds one window per test, so a test may change fonts, focus or the choice without putting them
// back.
class TralmiraWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<Tralmira>();
        window->Form_Load();
        window->show();
        // A window has to be on the screen before it can become active, so exposure is awaited
        // first. A failure in either wait ends SetUp, and the test body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    const Tralmira::ButtonGroup &roads() const { return window->roadButtons(); }
    const Tralmira::ButtonGroup &sections() const { return window->sectionButtons(); }

    std::vector<QWidget *> allControls() const
    {
        // The title, the two frames and the box come first, then both groups; the buttons are
        // children of the frames, not of the window directly.
        std::vector<QWidget *> controls{window->titleLabel(), window->roadFrame(),
                                        window->sectionFrame(), window->descriptionBox()};
        controls.insert(controls.end(), roads().begin(), roads().end());
        controls.insert(controls.end(), sections().begin(), sections().end());
        return controls;
    }

    // The state after a choice of a row, from either group.
    void expectChosen(RowIndex row) const
    {
        for (const auto *group : {&roads(), &sections()}) {
            // Going through all rows, not just the chosen one, also catches a button that kept its
            // mark from an earlier choice.
            for (RowIndex other = 0; other < routeCount; ++other) {
                EXPECT_EQ(button(*group, other)->isChecked(), other == row) << "button " << other;
                EXPECT_EQ(button(*group, other)->font().bold(), other == row) << "button " << other;
            }
        }
        EXPECT_EQ(window->selection().lastRoadIndex(), row);
        EXPECT_EQ(window->selection().lastSectionIndex(), row);
        EXPECT_EQ(window->descriptionBox()->exactText(), description(row));
        // The box keeps its exact text with CR LF line ends, while the text it displays has a bare
        // LF, so the expected text is converted before the comparison.
        QString shown = description(row);
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(window->descriptionBox()->toPlainText(), shown);
    }

    QWidget *tab(Qt::Key key = Qt::Key_Tab)
    {
        // The key goes to whatever has the focus now, which must not be null. The focus is read
        // again afterwards, so the caller gets the widget the key led to.
        QTest::keyClick(QApplication::focusWidget(), key);
        return QApplication::focusWidget();
    }

    // Owns the window. When a test assigns a new one, the new window is built before the old one
    // is destroyed, so for a moment both exist.
    std::unique_ptr<Tralmira> window;
};

} // namespace

TEST_F(TralmiraWindow, ControlsStandWhereTheDesignPutsThem)
{
    EXPECT_EQ(window->size(), QSize(493, 395));
    EXPECT_EQ(window->titleLabel()->geometry(), QRect(48, 0, 385, 25));
    EXPECT_EQ(window->roadFrame()->geometry(), QRect(8, 32, 97, 209));
    EXPECT_EQ(window->sectionFrame()->geometry(), QRect(112, 32, 369, 209));
    EXPECT_EQ(window->descriptionBox()->geometry(), QRect(8, 264, 473, 121));
    for (RowIndex row = 0; row < routeCount; ++row) {
        // Positions are relative to the frame. Road buttons follow the rows: row 0 is at y 20, row
        // 8 at y 180.
        EXPECT_EQ(button(roads(), row)->geometry(), QRect(16, 20 * (row + 1), 73, 20));
        // Section buttons follow their slots instead: row 1 has slot 9 and so stands at y 180, at
        // the bottom.
        EXPECT_EQ(button(sections(), row)->geometry(),
                  QRect(8, 20 * designed(row).sectionSlot, 353, 20));
    }
}

TEST_F(TralmiraWindow, ControlsLieInsideTheirContainersWithoutOverlapping)
{
    const std::vector<QWidget *> topLevel{window->titleLabel(), window->roadFrame(),
                                          window->sectionFrame(), window->descriptionBox()};
    for (QWidget *control : topLevel)
        EXPECT_TRUE(window->rect().contains(control->geometry())) << control->objectName();
    // Starting the inner loop after i compares each pair once and never a control with itself: six
    // pairs for the four controls.
    for (std::size_t i = 0; i < topLevel.size(); ++i)
        for (std::size_t j = i + 1; j < topLevel.size(); ++j)
            EXPECT_FALSE(topLevel[i]->geometry().intersects(topLevel[j]->geometry()))
                << topLevel[i]->objectName() << " / " << topLevel[j]->objectName();
    for (const auto *group : {&roads(), &sections()}) {
        for (RowIndex row = 0; row < routeCount; ++row) {
            QRadioButton *one = button(*group, row);
            // A button's geometry is in its parent's coordinates, and so is the parent's own
            // rect(), which starts at 0,0; the parent's geometry() would be offset by its place in
            // the window.
            EXPECT_TRUE(one->parentWidget()->rect().contains(one->geometry()));
            // Neighbours may touch but not overlap: a button at y 20 with height 20 covers 20 to
            // 39, and the next starts at 40.
            for (RowIndex other = row + 1; other < routeCount; ++other)
                EXPECT_FALSE(one->geometry().intersects(button(*group, other)->geometry()));
        }
    }
}

TEST_F(TralmiraWindow, CaptionsFitTheirButtonsEvenInBold)
{
    for (const auto *group : {&roads(), &sections()}) {
        for (QRadioButton *one : *group) {
            // The size hint takes in the round indicator as well as the caption, so it tells
            // whether the whole button fits.
            EXPECT_LE(one->sizeHint().width(), one->width()) << one->text();
            QFont bold = one->font();
            bold.setBold(true);
            // A chosen row turns bold, which makes its caption wider. The font is set directly
            // here, without a choice, and the hint is then measured again.
            one->setFont(bold);
            EXPECT_LE(one->sizeHint().width(), one->width()) << one->text();
            EXPECT_LE(one->fontMetrics().height(), one->height()) << one->text();
        }
    }
}

TEST_F(TralmiraWindow, RegionsShowTheirColours)
{
    // The window is drawn into an image, so nothing lying over it on the screen can alter the
    // colours. The mask below drops the alpha byte that QImage::pixel returns on top of the
    // colour.
    const QImage shot = window->grab().toImage();
    for (const DesignPixels::ColourSample &sample : DesignPixels::colourSamples)
        EXPECT_EQ(shot.pixel(sample.x, sample.y) & 0xFFFFFF, sample.colour)
            << std::hex << "at " << std::dec << sample.x << "," << sample.y;
}

TEST_F(TralmiraWindow, EveryControlHasItsOwnSerifFont)
{
    for (QWidget *control : allControls()) {
        // QFontInfo describes the font really in use after matching, where QFont would only repeat
        // what was asked for. A substituted family is noticed only this way.
        const QFontInfo info(control->font());
        EXPECT_TRUE(info.family() == QStringLiteral("Times New Roman")
                    || info.family() == QStringLiteral("Liberation Serif"))
            << info.family();
        EXPECT_EQ(info.pointSize(), 12) << control->objectName();
        EXPECT_FALSE(info.bold() || info.italic() || info.underline() || info.strikeOut());
        // A serif without Cyrillic letters would have them drawn from some other font, so the
        // family itself must support them.
        EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Cyrillic));
    }
}

TEST_F(TralmiraWindow, TextsAreTheDesignsToTheCharacter)
{
    const DesignTexts &design = designTexts();
    EXPECT_EQ(window->windowTitle(), text(design.title));
    EXPECT_EQ(window->titleLabel()->text(), text(design.label));
    EXPECT_EQ(window->roadFrame()->title(), text(design.roadFrame));
    EXPECT_EQ(window->sectionFrame()->title(), text(design.sectionFrame));
    // This has to stop the test on a mismatch, as the loop below fetches a route for each row.
    ASSERT_EQ(window->fullRoutes().size(), routeCount);
    for (RowIndex row = 0; row < routeCount; ++row) {
        EXPECT_EQ(button(roads(), row)->text(), text(designed(row).number));
        EXPECT_EQ(button(sections(), row)->text(), text(designed(row).section));
        EXPECT_EQ(window->fullRoutes().at(row), text(designed(row).fullRoute));
    }

    // The exact text is compared, including its CR LF line ends, which the displayed text does not
    // have.
    EXPECT_EQ(window->descriptionBox()->exactText(), text(design.taskStatement()));
}

// The title's drawn letters stand as far from the label's left edge as from
// its right, give or take the pixel that halving leaves.
TEST_F(TralmiraWindow, TitleIsCentredInItsLabel)
{
    const QImage shot = window->titleLabel()->grab().toImage();
    // The starting values lie outside the image on the opposite sides, so the first letter pixel
    // replaces both. If none is found, left stays greater than right and the assertion below stops
    // the test.
    int left = shot.width();
    int right = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != DesignPixels::labelColour) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right) << "no letters drawn";
    // Compares the free columns on both sides. In a label 385 wide, letters from column 100 to 285
    // leave 100 on the left and 384 - 285 = 99 on the right, which passes.
    EXPECT_LE(std::abs(left - (shot.width() - 1 - right)), 1) << left << " / " << right;
}

TEST_F(TralmiraWindow, StartsWithNothingChosenAndTheTaskAtTheTop)
{
    for (const auto *group : {&roads(), &sections()})
        for (QRadioButton *one : *group)
            EXPECT_FALSE(one->isChecked() || one->font().bold()) << one->text();
    EXPECT_EQ(window->selection().lastRoadIndex(), noRow);
    EXPECT_EQ(window->selection().lastSectionIndex(), noRow);
    DescriptionBox *box = window->descriptionBox();
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    // The statement must be longer than the box; otherwise a scroll position of 0 would say
    // nothing about where the text starts.
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(box->toPlainText().contains(QLatin1Char('\r')));
}

// The window's buttons are the window manager's to draw: the real-window
// tests read what the window allows it.
TEST_F(TralmiraWindow, WindowKeepsItsSizeAndStandsCentred)
{
    // Both directions are tried because a larger size is held back by the maximum and a smaller
    // one by the minimum.
    window->resize(600, 500);
    EXPECT_EQ(window->size(), QSize(493, 395));
    window->resize(300, 200);
    EXPECT_EQ(window->size(), QSize(493, 395));
    // An icon may answer with a smaller size than requested, but not a larger one, so this shows
    // that 32 by 32 is really provided.
    EXPECT_EQ(window->windowIcon().actualSize(QSize(32, 32)), QSize(32, 32));
    const QRect screen = window->screen()->availableGeometry();
    // Horizontal and vertical distance are added, which leaves about one pixel of rounding in each
    // direction.
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2);
}

TEST_F(TralmiraWindow, DescriptionBoxIsReadOnlyWrappedAndScrolledVertically)
{
    DescriptionBox *box = window->descriptionBox();
    const QString before = box->exactText();
    box->setFocus();
    // Typing, Backspace and Delete are each tried with the focus in the box; a single one getting
    // through would change the exact text.
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->exactText(), before);
    EXPECT_EQ(box->toPlainText(),
              QString(before).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // A word can be selected with the mouse, for copying.
    const QPoint firstWord = box->cursorRect(QTextCursor(box->document()->firstBlock())).center();
    // Mouse events of a scroll area belong to its viewport, and cursorRect uses the viewport's
    // coordinates too. The 20 pixels move the pointer from the edge of the first letter into the
    // word.
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, firstWord + QPoint(20, 0));
    EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("Системата"));

    // The longest route wraps over several lines below its header; only the
    // vertical scroll bar is shown.
    QTest::mouseClick(button(roads(), 0), Qt::LeftButton);
    EXPECT_GT(box->document()->documentLayout()->documentSize().height(), 3);
    // A maximum of 0 means there is nothing to scroll sideways, so no line is wider than the view.
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(box->verticalScrollBar()->isVisible());
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
}

// Every Qt release, whatever its own font metrics: the serif's Windows
// ascent and descent make a line of 19 px at 12 pt, and the box shows the
// task's first six lines whole.
TEST_F(TralmiraWindow, DescriptionBoxLinesStandTheDesignsLineHeightApart)
{
    DescriptionBox *box = window->descriptionBox();
    constexpr int designedLine = 19;
    // The later distances are judged by this height, so the test stops here if the font does not
    // yield it.
    ASSERT_EQ(TextBoxLineLayout::lineHeight(box->font()), designedLine);

    // The first pass reads the task statement before any click, while the box is still scrolled to
    // its top; the second reads the route of row 0.
    for (RowIndex row : {noRow, RowIndex{0}}) {
        if (row != noRow)
            QTest::mouseClick(button(roads(), row), Qt::LeftButton);
        // Each line's top in the box's view: the block's, where the view puts
        // its cursor, and the line's inside the block.
        std::vector<int> tops;
        // A block is a paragraph, and wrapping splits it into several layout lines, so both levels
        // are walked to get one entry per visible line.
        for (QTextBlock block = box->document()->firstBlock(); block.isValid();
             block = block.next()) {
            const QTextLayout *lines = block.layout();
            // The cursor's rectangle gives the top of the block's first line, and taking off that
            // line's own offset leaves the block's origin. With a cursor at 21 and an offset of 2
            // the origin is 19, to which each line's offset is then added.
            const int blockTop = box->cursorRect(QTextCursor(block)).top()
                                 - qRound(lines->lineAt(0).y());
            for (int line = 0; line < lines->lineCount(); ++line)
                tops.push_back(blockTop + qRound(lines->lineAt(line).y()));
        }
        // A seventh line has to exist, or the count of six below could come from a text that
        // simply ended.
        ASSERT_GE(tops.size(), 7u) << "row " << row;
        for (std::size_t line = 1; line < tops.size(); ++line)
            EXPECT_EQ(tops[line] - tops[line - 1], designedLine) << "row " << row << ", line " << line;
        if (row == noRow) {
            // Counts the lines whose lower edge is still in view: six take 6 * 19 = 114 pixels,
            // while seven would take 133, more than the whole box's 121. Lines scrolled off above
            // would be counted too, so this holds only with the box at its top.
            const auto whole = std::ranges::count_if(tops, [&](int top) {
                return top + designedLine <= box->viewport()->height();
            });
            EXPECT_EQ(whole, 6);
        }
    }
}

// The border where the design puts it below the caption, whatever the
// style's own measure: the first row of a frame's own colour that is not.
TEST_F(TralmiraWindow, FrameBordersStandWhereTheDesignPutsThem)
{
    const std::pair<QGroupBox *, std::uint32_t> frames[] = {
        {window->roadFrame(), DesignPixels::roadFrameColour},
        {window->sectionFrame(), DesignPixels::sectionFrameColour}};
    for (const auto &[frame, background] : frames) {
        const QImage image = frame->grab().toImage();
        // Right of the caption, clear of the border's rounded corner.
        const int x = image.width() - 8;
        // Walks down one column until the colour changes. If no border is met, top ends at the
        // image's height, which keeps the loop inside the image and makes the check below fail.
        int top = 0;
        while (top < image.height() && (image.pixel(x, top) & 0xFFFFFF) == background)
            ++top;
        EXPECT_EQ(top, DesignPixels::frameBorderTop) << frame->objectName();
    }
}

TEST_F(TralmiraWindow, MouseChoiceInEitherGroupMarksBothGroups)
{
    for (bool fromRoads : {true, false}) {
        // Each row differs from the one before it, also when the second group begins with 0 after
        // 3, so every click has to make a new choice.
        for (RowIndex row : {0, 5, 8, 3}) {
            SCOPED_TRACE(std::string(fromRoads ? "road " : "section ") + std::to_string(row));
            // The point lies 4 pixels from the right edge: x 69 in a road button, 349 in a section
            // button.
            QRadioButton *target = button(fromRoads ? roads() : sections(), row);
            // Anywhere on the strip counts, also right of a short caption.
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 4, 10));
            expectChosen(row);
        }
    }
}

TEST_F(TralmiraWindow, EachNewSelectionIsReportedOncePerGroup)
{
    QTest::mouseClick(button(roads(), 2), Qt::LeftButton);
    // The spies are made after the first choice, so its signals are not counted. They watch the
    // chosen row in both groups and the road that loses its mark.
    QSignalSpy road(button(roads(), 6), &QRadioButton::toggled);
    QSignalSpy section(button(sections(), 6), &QRadioButton::toggled);
    QSignalSpy lostRoad(button(roads(), 2), &QRadioButton::toggled);

    QTest::mouseClick(button(sections(), 6), Qt::LeftButton);
    ASSERT_EQ(road.count(), 1);
    // The first index picks the emission, the second its argument: whether the button is now
    // checked.
    EXPECT_TRUE(road.at(0).at(0).toBool());
    ASSERT_EQ(section.count(), 1);
    EXPECT_TRUE(section.at(0).at(0).toBool());
    ASSERT_EQ(lostRoad.count(), 1);
    // A button that loses the choice emits the same signal with false, and must do so once.
    EXPECT_FALSE(lostRoad.at(0).at(0).toBool());
    expectChosen(6);

    // Clicking the selected button again selects nothing new.
    QTest::mouseClick(button(sections(), 6), Qt::LeftButton);
    // The count stays at 1 because a button that is already checked does not change state.
    EXPECT_EQ(section.count(), 1);
    expectChosen(6);
}

TEST_F(TralmiraWindow, SpaceAndArrowKeysChooseInsideAGroup)
{
    QRadioButton *road = button(roads(), 4);
    // Focus alone chooses nothing; Space makes the choice, and the arrows then move it.
    road->setFocus();
    QTest::keyClick(road, Qt::Key_Space);
    expectChosen(4);

    QTest::keyClick(road, Qt::Key_Down); // road slots follow the rows
    expectChosen(5);
    // An arrow moves the focus along with the choice, so the next key must go to the newly focused
    // button. From row 5, two steps up end at 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    expectChosen(3);

    // In the section group the arrows follow the slots, not the rows.
    QRadioButton *top = button(sections(), sectionRowAt(1));
    top->setFocus();
    QTest::keyClick(top, Qt::Key_Space);
    expectChosen(sectionRowAt(1));
    // Down from slot 1 must lead to slot 2, whichever row stands there; the rows are looked up so
    // that the test follows the design's order.
    QTest::keyClick(top, Qt::Key_Down);
    expectChosen(sectionRowAt(2));
    EXPECT_EQ(QApplication::focusWidget(), button(sections(), sectionRowAt(2)));
}

// Tab and Shift+Tab go round three stops, the box and the two groups; a
// group is entered at its first button in the design's focus order before
// any choice, and at its chosen button after one, in the group the choice
// was not made in too, and after the arrows have moved it.
TEST_F(TralmiraWindow, TabTreatsEachGroupAsOneStop)
{
    // Each group's first button in the design's order.
    RowIndex firstRoad = noRow;
    // Both stay at noRow until the first entry of their kind is met, and later entries leave them
    // alone. An entry without a dash, such as "box", is passed over; "road-3" gives row 3.
    RowIndex firstSection = noRow;
    for (const std::string &stop : designTexts().focusOrder) {
        const auto dash = stop.find('-');
        if (dash == std::string::npos)
            continue;
        RowIndex &first = stop.starts_with("road-") ? firstRoad : firstSection;
        if (first == noRow)
            first = static_cast<RowIndex>(std::stoi(stop.substr(dash + 1)));
    }
    ASSERT_EQ(designTexts().focusOrder.front(), "box");
    // The button that Up reaches from row 7. There must be a slot above row 7's, or this would be
    // noRow and could not be used as an index in the table below.
    const RowIndex above = sectionRowAt(designed(7).sectionSlot - 1);

    QWidget *box = window->descriptionBox();
    // The focused widget is looked up when the step runs, not when the table is built; otherwise
    // all keys would go to the widget focused at the start.
    const auto key = [](Qt::Key pressed) {
        return [pressed] { QTest::keyClick(QApplication::focusWidget(), pressed); };
    };
    const auto tabKey = key(Qt::Key_Tab);
    const auto backtabKey = key(Qt::Key_Backtab);
    // A step is an action and the widget that must have the focus after it. The steps build on
    // each other, so their order cannot be changed freely.
    const struct
    {
        const char *what;
        std::function<void()> act;
        QWidget *focus;
    } steps[] = {
        {"start", [] {}, box},
        {"Tab", tabKey, button(roads(), firstRoad)},
        {"Tab", tabKey, button(sections(), firstSection)},
        {"Tab", tabKey, box},
        {"Shift+Tab", backtabKey, button(sections(), firstSection)},
        {"Shift+Tab", backtabKey, button(roads(), firstRoad)},
        {"Shift+Tab", backtabKey, box},
        {"section 7 chosen, the box focused",
         [&] {
             // The click takes the focus to the button, so it is put back on the box, to show that
             // the next Tab enters the road group at the row chosen in the other group.
             QTest::mouseClick(button(sections(), 7), Qt::LeftButton);
             box->setFocus();
         },
         box},
        {"Tab", tabKey, button(roads(), 7)},
        {"Tab", tabKey, button(sections(), 7)},
        {"Up", key(Qt::Key_Up), button(sections(), above)},
        {"Tab", tabKey, box},
        {"Tab", tabKey, button(roads(), above)},
        {"Shift+Tab", backtabKey, box},
        {"Shift+Tab", backtabKey, button(sections(), above)},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // Many steps share the name "Tab", so the number tells which one failed. As a failed step
        // does not stop the loop, the first failure reported is the one to look at.
        SCOPED_TRACE("step " + std::to_string(i) + ": " + steps[i].what);
        steps[i].act();
        EXPECT_EQ(QApplication::focusWidget(), steps[i].focus);
    }
    expectChosen(above);
}

TEST_F(TralmiraWindow, HiddenListIsNeverShown)
{
    // Covers Qt's list, table and tree widgets alike, since they all derive from this class.
    EXPECT_TRUE(window->findChildren<QAbstractItemView *>().isEmpty());
    auto showsARoute = [&] {
        for (QWidget *child : window->findChildren<QWidget *>()) {
            // Only what takes room on the screen: the screen reader's
            // announcement has none.
            if (!child->isVisible() || child->size().isEmpty() || child == window->descriptionBox()
                || child->parentWidget() == window->descriptionBox())
                continue;
            // Properties are read by name, so labels, buttons and frames can be asked in the same
            // way; a widget without one of them adds an empty string.
            const QString shown = child->property("text").toString()
                                  + child->property("title").toString();
            for (const QString &route : window->fullRoutes())
                if (!shown.isEmpty() && shown.contains(route))
                    return true;
        }
        return false;
    };
    EXPECT_FALSE(showsARoute());
    // Looks again after hiding, showing, repainting and a choice, as a list could appear at one of
    // these moments and not at the start.
    window->hide();
    window->show();
    window->repaint();
    QTest::mouseClick(button(roads(), 1), Qt::LeftButton);
    EXPECT_FALSE(showsARoute());
}

TEST_F(TralmiraWindow, ControlsAreReachableThroughAccessibility)
{
    auto name = [](QWidget *widget) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        // A widget without an interface gives a text that matches no expected name, so the check
        // fails with a message instead of crashing on a null pointer.
        return face ? face->text(QAccessible::Name) : QStringLiteral("(none)");
    };
    EXPECT_EQ(name(window->roadFrame()), QStringLiteral("Магистрала"));
    EXPECT_EQ(name(window->sectionFrame()), QStringLiteral("Преминава през градовете"));
    EXPECT_EQ(name(window->titleLabel()), QStringLiteral("Тралмира"));
    for (RowIndex row = 0; row < routeCount; ++row) {
        EXPECT_EQ(name(button(roads(), row)), text(designed(row).number));
        EXPECT_EQ(name(button(sections(), row)), text(designed(row).section));
    }

    QTest::mouseClick(button(roads(), 8), Qt::LeftButton);
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(window->descriptionBox());
    ASSERT_NE(box, nullptr);
    // Both pointers are checked before use, as the text is read through them next.
    ASSERT_NE(box->textInterface(), nullptr);
    EXPECT_TRUE(box->textInterface()->text(0, box->textInterface()->characterCount())
                    .contains(text(designed(8).fullRoute)));
    // The road button was clicked, but the section button is asked: the linked choice must reach
    // accessibility too.
    QAccessibleInterface *chosen = QAccessible::queryAccessibleInterface(button(sections(), 8));
    EXPECT_TRUE(chosen->state().checked);

    // Nothing in the window's tree is a list.
    std::vector<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(window.get())};
    int visited = 0;
    while (!pending.empty()) {
        QAccessibleInterface *face = pending.back();
        pending.pop_back();
        ++visited;
        EXPECT_NE(face->role(), QAccessible::List);
        for (int i = 0; i < face->childCount(); ++i)
            if (QAccessibleInterface *child = face->child(i))
                pending.push_back(child);
    }
    // Guards against a walk that ended early and so found no list: the title, two frames, the box
    // and nine buttons in each group make 22.
    EXPECT_GE(visited, 22);
}

TEST_F(TralmiraWindow, ArrowKeysChooseFromTheFirstKeyInEitherGroup)
{
    // Tab enters the road group at its first button in the focus order.
    QWidget *road = tab();
    ASSERT_EQ(road, button(roads(), 3));
    // Nothing is chosen yet and Space is not pressed: the arrow alone must choose the next row, 4,
    // and not just the focused one.
    QTest::keyClick(road, Qt::Key_Down);
    expectChosen(4);
    EXPECT_EQ(QApplication::focusWidget(), button(roads(), 4));

    // A window of its own for the section group, with nothing chosen yet.
    window = std::make_unique<Tralmira>();
    window->Form_Load();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The first Tab leads from the box into the road group, the second on to the section group;
    // passing through must not choose anything.
    tab();
    QWidget *section = tab();
    ASSERT_EQ(section, button(sections(), 1)); // slot 9, the bottom one
    QTest::keyClick(section, Qt::Key_Up);
    // Up from the bottom slot, 9, leads to slot 8, whose row is looked up.
    expectChosen(sectionRowAt(8));
}

TEST_F(TralmiraWindow, ToolkitTextsAreBulgarian)
{
    // The translation has to be in place before the menu is created, because the menu takes its
    // texts at that moment.
    TralmiraApplication::translateToolkit(*QCoreApplication::instance());
    // The caller owns the menu it gets from this call, so a unique_ptr deletes it at the end of
    // the test.
    std::unique_ptr<QMenu> menu(window->descriptionBox()->createStandardContextMenu());
    QStringList texts; // each with its shortcut after a tab
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    // The ampersand belongs to the text: it marks the letter that serves as the keyboard mnemonic.
    EXPECT_TRUE(texts.contains(QStringLiteral("&Копиране"))) << texts.join(u'|');
    EXPECT_TRUE(texts.contains(QStringLiteral("Избиране на всичко"))) << texts.join(u'|');
}
