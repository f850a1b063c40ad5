// The built program where a second version of Liberation Serif stands beside
// the Debian package's, as fonts-liberation 1.07 stands beside
// fonts-liberation2 on a machine that also has Chromium: the window's
// regular and bold captions come from one version, and the window is as
// with the package's fonts alone. The second version's bold is played by
// DejaVu Sans Mono Bold.

#include "fontconfiguration.h"
#include "runningprogram.h"
#include "temporaryfolder.h"
#include "windowplaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;
using namespace WindowPlaces;

namespace {

const std::filesystem::path impostor = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

// The package's regular face, and the second version's bold in place of the
// package's: played by DejaVu Sans Mono Bold, renamed as fontconfig reads
// it. Qt takes each face of a family from whichever version it registers
// last, so this is what a machine with both versions may come to.
std::vector<std::filesystem::path> regularOfOneBoldOfTheOther()
{
    std::vector<std::filesystem::path> fonts = FontConfiguration::dejaVuOnly();
    const std::vector<std::filesystem::path> packaged = FontConfiguration::packagedFonts();
    std::ranges::copy_if(packaged, std::back_inserter(fonts), [](const auto &font) {
        return font.filename() == "LiberationSerif-Regular.ttf";
    });
    fonts.push_back(impostor);
    return fonts;
}

constexpr const char *renamedToLiberationSerif =
    "  <match target=\"scan\">\n"
    "    <test name=\"family\"><string>DejaVu Sans Mono</string></test>\n"
    "    <edit name=\"family\" mode=\"assign\" binding=\"same\">"
    "<string>Liberation Serif</string></edit>\n"
    "    <edit name=\"foundry\" mode=\"assign\" binding=\"same\">"
    "<string>1ASC</string></edit>\n"
    "  </match>\n";

// The groups after choosing the longest section (row 6, section slot 5),
// bold in both.
X11Session::Image chosen(RunningProgram &program)
{
    const X11Session::Image start = program.screenshot();
    program.clickAt(sectionButton(5));
    program.changes(start, descriptionBox, 5s);
    std::this_thread::sleep_for(200ms); // the pressed look fades
    return program.screenshot();
}

constexpr X11Session::Rect groups{0, 0, 493, 262};

enum class Found { OwnCopyBesideIt, DebiansLiberation2Folder, Neither };

class TwoVersionsOfTheFace : public ::testing::TestWithParam<Found>
{
protected:
    ~TwoVersionsOfTheFace() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder = newTemporaryFolder("second-version");
    FontConfiguration fonts{regularOfOneBoldOfTheOther(), renamedToLiberationSerif};
};

} // namespace

TEST_P(TwoVersionsOfTheFace, TheWindowIsAsWithOneVersionWhereOneIsFound)
{
    ASSERT_TRUE(fonts.available()) << fonts.missing();
    RunningProgram packaged({TRALMIRA_PROGRAM}, 1, 20s);
    ASSERT_EQ(packaged.failure(), "");
    const X11Session::Image withOneVersion = chosen(packaged);

    // Away from its own copy, the program finds Debian's folder through
    // XDG_DATA_DIRS, where one stands in for it, or nothing.
    std::string program = TRALMIRA_PROGRAM;
    std::filesystem::create_directories(folder / "data/fonts/truetype");
    if (GetParam() != Found::OwnCopyBesideIt) {
        program = (folder / "tralmira").string();
        std::filesystem::copy_file(TRALMIRA_PROGRAM, program);
    }
    if (GetParam() == Found::DebiansLiberation2Folder)
        std::filesystem::create_directory_symlink(
            FontConfiguration::packagedFonts().back().parent_path(),
            folder / "data/fonts/truetype/liberation2");
    RunningProgram twoVersions({program}, 1, 20s,
                               {fonts.environment(), "XDG_DATA_DIRS=" + (folder / "data").string()});
    ASSERT_EQ(twoVersions.failure(), "");
    const int differences = chosen(twoVersions).differences(withOneVersion, groups);
    if (GetParam() == Found::Neither)
        EXPECT_GT(differences, 0) << "the check cannot tell the versions apart";
    else
        EXPECT_EQ(differences, 0);
}

std::string placeName(const ::testing::TestParamInfo<Found> &info)
{
    switch (info.param) {
    case Found::OwnCopyBesideIt:
        return "own_copy_beside_it";
    case Found::DebiansLiberation2Folder:
        return "debians_liberation2_folder";
    case Found::Neither:
        break;
    }
    return "neither";
}

INSTANTIATE_TEST_SUITE_P(Faces, TwoVersionsOfTheFace,
                         ::testing::Values(Found::OwnCopyBesideIt, Found::DebiansLiberation2Folder,
                                           Found::Neither),
                         placeName);
