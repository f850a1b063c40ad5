#include "fontconfiguration.h"

#include "temporaryfolder.h"

#include <fstream>

namespace {

const std::filesystem::path dejaVu = "/usr/share/fonts/truetype/dejavu";
// Liberation 2's folder: fonts-liberation2's up to Debian 12, fonts-liberation's
// from Debian 13 on. Where neither has the serif, the first stays named, so
// that the configuration is incomplete and says so.
const std::filesystem::path liberationFolders[] = {"/usr/share/fonts/truetype/liberation2",
                                                   "/usr/share/fonts/truetype/liberation"};

// The rules fontconfig-config enables on every Debian machine, and those of
// fonts-dejavu-core, by their files; 50-user and 51-local, which read the
// user's and the administrator's own settings, are left out, and so is
// anything another font package or a changed setting (sub-pixel order,
// hinting) puts into /etc/fonts/conf.d.
const char *const stockRules[] = {
    "/usr/share/fontconfig/conf.avail/10-hinting-slight.conf",
    "/usr/share/fontconfig/conf.avail/10-scale-bitmap-fonts.conf",
    "/usr/share/fontconfig/conf.avail/10-yes-antialias.conf",
    "/usr/share/fontconfig/conf.avail/11-lcdfilter-default.conf",
    "/usr/share/fontconfig/conf.avail/20-unhint-small-vera.conf",
    "/etc/fonts/conf.avail/20-unhint-small-dejavu-sans.conf",
    "/etc/fonts/conf.avail/20-unhint-small-dejavu-serif.conf",
    "/usr/share/fontconfig/conf.avail/30-metric-aliases.conf",
    "/usr/share/fontconfig/conf.avail/40-nonlatin.conf",
    "/usr/share/fontconfig/conf.avail/45-generic.conf",
    "/usr/share/fontconfig/conf.avail/45-latin.conf",
    "/usr/share/fontconfig/conf.avail/48-spacing.conf",
    "/usr/share/fontconfig/conf.avail/49-sansserif.conf",
    "/etc/fonts/conf.avail/57-dejavu-sans.conf",
    "/etc/fonts/conf.avail/57-dejavu-serif.conf",
    "/usr/share/fontconfig/conf.avail/60-generic.conf",
    "/usr/share/fontconfig/conf.avail/60-latin.conf",
    "/usr/share/fontconfig/conf.avail/65-fonts-persian.conf",
    "/usr/share/fontconfig/conf.avail/65-nonlatin.conf",
    "/usr/share/fontconfig/conf.avail/69-unifont.conf",
    "/usr/share/fontconfig/conf.avail/70-no-bitmaps.conf",
    "/usr/share/fontconfig/conf.avail/80-delicious.conf",
    "/usr/share/fontconfig/conf.avail/90-synthetic.conf",
};

} // namespace

std::vector<std::filesystem::path> FontConfiguration::packagedFonts()
{
    std::filesystem::path liberation = liberationFolders[0];
    for (const std::filesystem::path &folder : liberationFolders) {
        if (std::filesystem::exists(folder / "LiberationSerif-Regular.ttf")) {
            liberation = folder;
            break;
        }
    }
    std::vector<std::filesystem::path> fonts = dejaVuOnly();
    fonts.push_back(liberation / "LiberationSerif-Regular.ttf");
    fonts.push_back(liberation / "LiberationSerif-Bold.ttf");
    return fonts;
}

std::vector<std::filesystem::path> FontConfiguration::dejaVuOnly()
{
    // The files of fonts-dejavu-core: fonts-dejavu-extra puts more faces
    // (condensed, light) into the same folder.
    return {dejaVu / "DejaVuSans.ttf", dejaVu / "DejaVuSans-Bold.ttf",
            dejaVu / "DejaVuSerif.ttf", dejaVu / "DejaVuSerif-Bold.ttf"};
}

FontConfiguration::FontConfiguration(const std::vector<std::filesystem::path> &fonts,
                                     const std::string &rules)
{
    folder = newTemporaryFolder("fonts");
    if (folder.empty())
        return;
    // fontconfig takes folders, not files: the chosen files are linked into
    // one of its own.
    std::filesystem::create_directory(folder / "fonts");
    for (const std::filesystem::path &font : fonts) {
        std::error_code failed;
        if (!std::filesystem::exists(font))
            missingFonts += (missingFonts.empty() ? "" : ", ") + font.string();
        std::filesystem::create_symlink(font, folder / "fonts" / font.filename(), failed);
    }
    complete = missingFonts.empty();
    std::ofstream config(configFile());
    config << "<?xml version=\"1.0\"?>\n"
              "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
              "<fontconfig>\n"
              "  <dir>" << (folder / "fonts").string() << "</dir>\n"
              "  <cachedir>" << (folder / "cache").string() << "</cachedir>\n";
    for (const char *stock : stockRules)
        config << "  <include ignore_missing=\"yes\">" << stock << "</include>\n";
    config << rules << "</fontconfig>\n";
}

FontConfiguration::~FontConfiguration()
{
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}
