#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fontconfig configuration of its own, so that what a program draws does
// not depend on the fonts and settings of the machine the tests run on: the
// given font files as the only fonts, and Debian's stock rendering and
// family rules, without the user's or the administrator's own. It lies in a
// temporary folder, removed when the object goes.
class FontConfiguration
{
public:
    // The fonts the Debian package brings in: Liberation Serif from
    // fonts-liberation2 (Debian 12) or fonts-liberation (Debian 13), and
    // DejaVu, the desktop's own face.
    static std::vector<std::filesystem::path> packagedFonts();
    // DejaVu alone, as several distributions have it: neither Times New
    // Roman nor Liberation Serif is found, and fontconfig would give the
    // wider DejaVu Serif.
    static std::vector<std::filesystem::path> dejaVuOnly();

    // rules: fontconfig's own rules of a test, after the stock ones.
    explicit FontConfiguration(const std::vector<std::filesystem::path> &fonts,
                               const std::string &rules = {});
    ~FontConfiguration();
    FontConfiguration(const FontConfiguration &) = delete;
    FontConfiguration &operator=(const FontConfiguration &) = delete;

    // Whether the machine has every font to configure.
    bool available() const { return complete; }
    // The font files it lacks, for a test's message.
    const std::string &missing() const { return missingFonts; }
    // The configuration, for FONTCONFIG_FILE.
    std::filesystem::path configFile() const { return folder / "fonts.conf"; }
    // FONTCONFIG_FILE, for a program's environment.
    std::string environment() const { return "FONTCONFIG_FILE=" + configFile().string(); }
    // The temporary folder, for other files of the same test.
    const std::filesystem::path &path() const { return folder; }

private:
    std::filesystem::path folder;
    bool complete = false;
    std::string missingFonts;
};
