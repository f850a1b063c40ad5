// The Windows build from its zip, unpacked and run under Wine as a teacher
// would run it on Windows: the window, its choices, its closing, and what
// Explorer shows of the exe.

#include "filecontents.h"
#include "runningprogram.h"
#include "windowplaces.h"
#include "winesession.h"
#include "x11session.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sstream>

using namespace std::chrono_literals;
using namespace WindowPlaces;

namespace {

// Handed to cutCaptions as its way to read a pixel, so that the check needs to know nothing of
// X11Session::Image.
std::uint32_t pixelAt(const X11Session::Image &image, int x, int y)
{
    return image.at(x, y);
}

// Each test gets a session of its own, with a new prefix and unpacked program, so nothing one test
// leaves behind reaches the next. The session's folder goes with the fixture, so report and error
// files must be read within the test body.
class WindowsBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wine = std::make_unique<WineSession>(TRALMIRA_WINDOWS_ZIP);
        // A fatal failure here keeps the test body from running with a session that did not come
        // up.
        ASSERT_EQ(wine->failure(), "");
    }

    std::unique_ptr<WineSession> wine;
};

} // namespace

TEST_F(WindowsBuild, WindowIsAsDesignedChoosesInBothGroupsAndCloses)
{
    const std::string errors = wine->file("program-errors").string();
    const auto program = wine->start({wine->programPath()}, errors);
    X11Session x11(wine->display());
    ASSERT_TRUE(x11.connected());
    const auto window = x11.waitForWindow(program->id(), 60s);
    ASSERT_TRUE(window) << fileContents(errors);
    // A window can be found before it has painted itself; the colour samples below would then be
    // read from an unfinished picture.
    ASSERT_TRUE(waitUntil([&] { return x11.screenshot(*window).at(60, 10) == labelColour; }, 20s));

    EXPECT_EQ(x11.title(*window), "www.verdolina.example Вердолина");
    const X11Session::Rect client = x11.geometry(*window);
    EXPECT_EQ(client.width, 493);
    EXPECT_EQ(client.height, 395);

    X11Session::Image shot = x11.screenshot(*window);
    for (const ColourSample &sample : colourSamples)
        EXPECT_EQ(shot.at(sample.x, sample.y), sample.colour)
            << "at " << sample.x << "," << sample.y;

    // Places are relative to the window while clicks are relative to the screen, hence the added
    // client.x and client.y. The click lands in the middle of the place.
    const auto click = [&](const X11Session::Rect &place) {
        x11.click(client.x + place.x + place.width / 2, client.y + place.y + place.height / 2);
    };
    const auto changes = [&](const X11Session::Image &before, const X11Session::Rect &place) {
        return waitUntil([&] { return x11.screenshot(*window).differences(before, place) > 0; },
                         5s);
    };

    click(roadButton(4)); // E79, row 3, whose section stands in slot 3
    EXPECT_TRUE(changes(shot, descriptionBox));
    EXPECT_TRUE(changes(shot, sectionButton(3)));
    // A new picture to compare with, or what the first click changed would count for the second as
    // well.
    shot = x11.screenshot(*window);
    click(sectionButton(5)); // the longest section, row 6: E85 in road slot 7
    EXPECT_TRUE(changes(shot, roadButton(7)));
    EXPECT_TRUE(changes(shot, roadButton(4)));
    // changes() returns at the first differing pixel, perhaps before the whole window is redrawn.
    std::this_thread::sleep_for(300ms);

    // Drawn in the serif that comes in the zip, as wide as the design's,
    // with the chosen section in bold: no caption runs off its strip.
    EXPECT_EQ(cutCaptions(x11.screenshot(*window), pixelAt), std::vector<std::string>{});

    x11.requestClose(*window);
    const auto status = program->waitForExit(20s);
    ASSERT_TRUE(status) << "the program did not end by itself";
    EXPECT_EQ(*status, 0);
}

TEST_F(WindowsBuild, ExeCarriesItsVersionRecordAndTheHamburgerIcon)
{
    const std::string report = wine->file("version.txt").string();
    const auto reader = wine->start({TRALMIRA_VERSION_READER, wine->programPath(), report},
                                    wine->file("reader-errors").string());
    // An empty result, for a reader that ran out of time, is unequal to 0 and fails too.
    ASSERT_EQ(reader->waitForExit(60s), 0);
    std::istringstream lines(fileContents(report));
    std::string line;
    std::vector<std::string> record;
    // Takes the "icon" line as well, leaving the stream at the first pixel. Without that line the
    // stream runs out, each shown stays empty and all 1024 pixels differ.
    while (std::getline(lines, line) && line != "icon")
        record.push_back(line);
    EXPECT_EQ(record, (std::vector<std::string>{
                          "file-version 1.0.0.0", "product-version 1.0.0.0", "FileVersion 1.00",
                          "ProductVersion 1.00",
                          "FileDescription Тралмира: европейските пътища през България"}));

    const QImage icon(QStringLiteral(TRALMIRA_ICON));
    ASSERT_EQ(icon.size(), QSize(32, 32));
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            std::string shown;
            lines >> shown;
            const QColor expected = icon.pixelColor(x, y);
            char hex[8];
            // rgb() has alpha in its top byte, which the mask drops: 0xFFFF8000 becomes "FF8000".
            std::snprintf(hex, sizeof hex, "%06X", expected.rgb() & 0xFFFFFFu);
            const std::string wanted = expected.alpha() < 128 ? "------" : hex;
            differing += shown != wanted;
        }
    }
    EXPECT_EQ(differing, 0);
}
