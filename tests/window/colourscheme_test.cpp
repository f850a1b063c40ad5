// The window under the colour schemes pupils' desktops have: light, dark and
// high contrast, and a change from one to another while it runs. What counts
// is what is drawn, so the contrasts are read from the rendered pixels.

#include "descriptionbox.h"
#include "designpixels.h"
#include "tralmira.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

QPalette darkPalette()
{
    QPalette dark;
    const QColor window(53, 53, 53), base(42, 42, 42), text(240, 240, 240);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

// White on black, as the high-contrast schemes of Windows and GNOME have it.
QPalette highContrastPalette()
{
    QPalette contrast;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                            QPalette::Button})
        contrast.setColor(role, Qt::black);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        contrast.setColor(role, Qt::white);
    contrast.setColor(QPalette::Highlight, QColor(26, 235, 255));
    contrast.setColor(QPalette::HighlightedText, Qt::black);
    return contrast;
}

struct Caption
{
    QString what;
    QRect area; // in the window
    QRgb background;
};

// A colour's relative luminance and two colours' contrast ratio, 1 to 21,
// as the Web Content Accessibility Guidelines 2 define them for sRGB.
double relativeLuminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour))
           + 0.0722 * linear(qBlue(colour));
}

double contrastRatio(QRgb one, QRgb other)
{
    const double a = relativeLuminance(one);
    const double b = relativeLuminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The text's contrast: its most distinct pixel against the background it
// stands on. Antialiasing blends only a glyph's edges; its strokes are drawn
// in the text colour itself.
double textContrast(const QImage &shot, const QRect &area, QRgb background)
{
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrastRatio(shot.pixel(x, y), background));
    return best;
}

// Where a radio button draws its caption, beside the indicator, which
// the style draws in colours of its own.
QRect captionArea(const QRadioButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
}

class ColourSchemes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        original = QApplication::palette();
        window = std::make_unique<Tralmira>();
        window->Form_Load();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override { QApplication::setPalette(original); }

    QRect inWindow(const QWidget *control, QRect area) const
    {
        return QRect(control->mapTo(window.get(), area.topLeft()), area.size());
    }

    std::vector<Caption> captions() const
    {
        using namespace DesignPixels;
        const QLabel *label = window->titleLabel();
        // A frame's caption stands in the strip above its first button.
        const auto frameTitle = [&](const QGroupBox *frame) {
            return inWindow(frame, QRect(0, 0, frame->width(), 20));
        };
        std::vector<Caption> all{
            {label->text(), inWindow(label, label->rect()), labelColour},
            {window->roadFrame()->title(), frameTitle(window->roadFrame()), roadFrameColour},
            {window->sectionFrame()->title(), frameTitle(window->sectionFrame()), sectionFrameColour},
        };
        for (const QRadioButton *button : window->roadButtons())
            all.push_back({button->text(), inWindow(button, captionArea(button)), roadButtonColour});
        for (const QRadioButton *button : window->sectionButtons())
            all.push_back({button->text(), inWindow(button, captionArea(button)), sectionButtonColour});
        return all;
    }

    // Every caption, the chosen ones in bold among them, and the text of the
    // description box on the scheme's text-box colour read at 4.5 : 1 at least.
    void expectReadable(const char *scheme, const QPalette &colours) const
    {
        const QImage shot = window->grab().toImage();
        for (const Caption &caption : captions())
            EXPECT_GE(textContrast(shot, caption.area, caption.background), 4.5)
                << scheme << ": " << caption.what.toStdString();
        const DescriptionBox *box = window->descriptionBox();
        const QRect text = inWindow(box->viewport(), box->viewport()->rect());
        EXPECT_GE(textContrast(shot, text, colours.color(QPalette::Base).rgb()), 4.5)
            << scheme << ": the description box";
    }

    void choose(RowIndex row)
    {
        QTest::mouseClick(window->sectionButtons().at(static_cast<std::size_t>(row)),
                          Qt::LeftButton);
    }

    QPalette original;
    std::unique_ptr<Tralmira> window;
};

} // namespace

TEST_F(ColourSchemes, LightSchemeKeepsThePlatformsBlackText)
{
    for (const QRadioButton *button : window->roadButtons())
        EXPECT_EQ(button->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(window->titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The road numbers are drawn black on the design's dark orange: the
    // contrast on the screen is black's on that colour, 3.97 : 1, as designed
    // (below 4.5, and kept).
    const QImage shot = window->grab().toImage();
    for (const QRadioButton *button : window->roadButtons())
        EXPECT_NEAR(textContrast(shot, inWindow(button, captionArea(button)),
                                 DesignPixels::roadButtonColour),
                    3.97, 0.01)
            << button->text().toStdString();
}

TEST_F(ColourSchemes, DarkAndHighContrastSchemesKeepEveryTextReadable)
{
    choose(6); // the longest section, bold
    const struct
    {
        const char *name;
        QPalette palette;
    } schemes[] = {{"dark", darkPalette()}, {"high contrast", highContrastPalette()}};
    for (const auto &scheme : schemes) {
        QApplication::setPalette(scheme.palette);
        QApplication::processEvents();
        expectReadable(scheme.name, scheme.palette);
        // The description box keeps the platform's colours for text boxes.
        EXPECT_EQ(window->descriptionBox()->palette().color(QPalette::Base),
                  scheme.palette.color(QPalette::Base));
        EXPECT_EQ(window->descriptionBox()->palette().color(QPalette::Text),
                  scheme.palette.color(QPalette::Text));
    }
}

TEST_F(ColourSchemes, RunningWindowFollowsASchemeChangeAndBack)
{
    choose(0);
    const QImage light = window->grab().toImage();

    QApplication::setPalette(darkPalette());
    QApplication::processEvents();
    expectReadable("dark, switched to while running", darkPalette());
    EXPECT_NE(window->grab().toImage(), light);

    QApplication::setPalette(original);
    QApplication::processEvents();
    EXPECT_EQ(window->grab().toImage(), light);
}
