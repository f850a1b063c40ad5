#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fontconfig configuration of its own, as several distributions have it:
// the system's rules for rendering, but DejaVu's folder as the only one with
// fonts, so that neither Times New Roman nor Liberation Serif is found and
// fontconfig would give the wider DejaVu Serif. It lies in a temporary
// folder, removed when the object goes.
class DejaVuOnlyFonts
{
public:
    DejaVuOnlyFonts();
    ~DejaVuOnlyFonts();
    DejaVuOnlyFonts(const DejaVuOnlyFonts &) = delete;
    DejaVuOnlyFonts &operator=(const DejaVuOnlyFonts &) = delete;

    // Whether the machine has the DejaVu fonts to configure.
    bool available() const;
    // The configuration, for FONTCONFIG_FILE.
    std::filesystem::path configFile() const { return folder / "fonts.conf"; }
    // FONTCONFIG_FILE, and a home folder without fonts of its own, which
    // fontconfig would add.
    std::vector<std::string> environment() const;
    // The temporary folder, for other files of the same test.
    const std::filesystem::path &path() const { return folder; }

private:
    std::filesystem::path folder;
};
