// The Windows Installer package, installed and removed under Wine as school
// IT deploys it: silently, for the whole machine, with msiexec.

#include "filecontents.h"
#include "winesession.h"

#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace std::chrono_literals;

namespace {

// A path of this machine as Windows programs under Wine name it.
std::string windowsPath(std::string path)
{
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return "Z:" + path;
}

// A string as Wine writes it into its registry files: "\x422" and the like
// for every character outside ASCII.
std::string registryText(const std::string &written)
{
    std::u16string text;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written.compare(i, 2, "\\x") == 0) {
            std::size_t end = i + 2;
            while (end < written.size() && std::isxdigit(static_cast<unsigned char>(written[end])))
                ++end;
            text.push_back(static_cast<char16_t>(std::stoul(written.substr(i + 2, end - i - 2),
                                                            nullptr, 16)));
            i = end - 1;
        } else {
            text.push_back(static_cast<char16_t>(written[i]));
        }
    }
    return QString::fromStdU16String(text).toStdString();
}

// The values of the Add/Remove Programs entries, by their DisplayName.
std::map<std::string, std::map<std::string, std::string>> installedPrograms(
    const std::string &registry)
{
    std::map<std::string, std::map<std::string, std::string>> programs;
    std::istringstream lines(registry);
    std::string line;
    std::map<std::string, std::string> values;
    bool inEntry = false;
    auto finish = [&] {
        if (inEntry && values.contains("DisplayName"))
            programs[values["DisplayName"]] = values;
        values.clear();
    };
    while (std::getline(lines, line)) {
        if (line.starts_with("[")) {
            finish();
            inEntry = line.starts_with(
                "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\");
        } else if (inEntry && line.starts_with("\"")) {
            const std::size_t equals = line.find("\"=");
            const std::string name = line.substr(1, equals - 1);
            std::string value = line.substr(equals + 2);
            if (value.starts_with("\"") && value.ends_with("\""))
                value = registryText(value.substr(1, value.size() - 2));
            values[name] = value;
        }
    }
    finish();
    return programs;
}

// The files of a folder, by their path inside it, with their sizes.
std::map<std::string, std::uintmax_t> filesIn(const std::filesystem::path &folder)
{
    std::map<std::string, std::uintmax_t> files;
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = entry.file_size();
    return files;
}

std::vector<std::filesystem::path> found(const std::filesystem::path &folder,
                                         const std::string &name)
{
    std::vector<std::filesystem::path> paths;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == name)
            paths.push_back(entry.path());
    return paths;
}

class WindowsInstaller : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wine = std::make_unique<WineSession>(TRALMIRA_WINDOWS_ZIP);
        ASSERT_EQ(wine->failure(), "");
        installed = wine->driveC() / "Program Files" / "Tralmira";
    }

    // The Windows version the prefix reports, by winecfg's name of it: Wine
    // starts at Windows 7.
    void reportWindows(const char *version)
    {
        ASSERT_EQ(wine->run({"winecfg", "/v", version}), 0);
    }

    std::optional<int> msiexec(const char *action)
    {
        return wine->run({"msiexec", action, windowsPath(TRALMIRA_WINDOWS_MSI), "/qn"});
    }

    std::unique_ptr<WineSession> wine;
    std::filesystem::path installed;
};

} // namespace

TEST_F(WindowsInstaller, InstallsSilentlyForTheMachineAndIsRemovedAgain)
{
    reportWindows("win10");
    ASSERT_EQ(msiexec("/i"), 0);
    // Every file of the zip, as it is there.
    const auto zipped = filesIn(std::filesystem::path(wine->programPath()).parent_path());
    EXPECT_EQ(filesIn(installed), zipped);
    EXPECT_EQ(found(wine->driveC(), "Тралмира.lnk").size(), 1U);

    const auto programs = installedPrograms(wine->machineRegistry());
    ASSERT_TRUE(programs.contains("Тралмира")) << programs.size() << " programs";
    const auto &entry = programs.at("Тралмира");
    EXPECT_EQ(entry.at("Publisher"), "Вердолина");
    EXPECT_EQ(entry.at("DisplayVersion"), "1.0.0.0");
    EXPECT_EQ(entry.at("NoModify"), "dword:00000001");
    EXPECT_EQ(entry.at("NoRepair"), "dword:00000001");
    EXPECT_EQ(found(wine->driveC() / "windows" / "Installer", "tralmira.ico").size(), 1U);

    ASSERT_EQ(msiexec("/x"), 0);
    EXPECT_EQ(filesIn(installed), (std::map<std::string, std::uintmax_t>{}));
    EXPECT_TRUE(found(wine->driveC(), "Тралмира.lnk").empty());
    EXPECT_FALSE(installedPrograms(wine->machineRegistry()).contains("Тралмира"));
}

TEST_F(WindowsInstaller, RefusesWindowsOlderThanWindows10Version1703)
{
    reportWindows("win81");
    const std::optional<int> status = msiexec("/i");
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0);
    EXPECT_FALSE(std::filesystem::exists(installed / "tralmira.exe"));
}
