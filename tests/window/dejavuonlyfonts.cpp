/*
 * Writes a fontconfig file into a new temporary folder and hands out the environment that makes a
 * program use it. The font cache and the home folder lie there too, so the destructor removes
 * everything at once.
 */
#include "dejavuonlyfonts.h"

#include <cstdlib>
#include <fstream>

namespace {

const std::filesystem::path dejaVuFolder = "/usr/share/fonts/truetype/dejavu";

} // namespace

DejaVuOnlyFonts::DejaVuOnlyFonts()
{
    // An array, because mkdtemp writes the chosen name over the six X's.
    char name[] = "/tmp/tralmira-fonts-XXXXXX";
    if (!mkdtemp(name))
        return;
    folder = name;
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // program reads it.
    std::ofstream(configFile())
        << "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<fontconfig>\n"
           "  <dir>" << dejaVuFolder.string() << "</dir>\n"
           "  <cachedir>" << (folder / "cache").string() << "</cachedir>\n"
           "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
           "</fontconfig>\n";
}

DejaVuOnlyFonts::~DejaVuOnlyFonts()
{
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}

bool DejaVuOnlyFonts::available() const
{
    return std::filesystem::exists(dejaVuFolder / "DejaVuSerif.ttf");
}

std::vector<std::string> DejaVuOnlyFonts::environment() const
{
    return {"FONTCONFIG_FILE=" + configFile().string(), "HOME=" + folder.string()};
}
