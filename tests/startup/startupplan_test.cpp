/*
 * Checks which start the program plans from its command line and session variables, which messages
 * it gives when no window can open, and in which language it speaks. No test touches the real
 * environment: variables sit in a map, and lookupIn wraps that map in the lookup function the
 * planning code takes. Two tests walk tables of cases, one for the plan and one for the language;
 * the other two compare message text for a single session.
 */
#include "startupplan.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Action = StartupPlan::Action;

struct Case
{
    const char *what;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    Action action;
    // Empty where the plan is expected to leave Qt's platform alone: no window is shown, or the
    // user has already chosen a platform.
    std::string platform;
};

// The returned function keeps a reference to the map, so the map has to outlive it. A temporary
// map would be gone before the first lookup.
EnvironmentLookup lookupIn(const std::map<std::string, std::string> &variables)
{
    return [&variables](const std::string &name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        // An unset variable gives nothing, a variable set to "" gives an empty string. The table
        // needs both, since an empty DISPLAY must count as no display.
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
}

} // namespace

TEST(StartupPlan, ChoosesFromTheCommandLineAndTheSession)
{
    // With WAYLAND_DISPLAY and DISPLAY both set the plan names xcb; adding QT_QPA_PLATFORM=wayland
    // makes the expected platform empty, and a bare -platform with no value brings xcb back.
    const Case cases[] = {
        {"--version needs no display", {"--version"}, {}, Action::AnswerCommandLine, ""},
        {"-h needs no display", {"-h"}, {{"DISPLAY", ":0"}}, Action::AnswerCommandLine, ""},
        {"--help-all needs no display", {"--help-all"}, {}, Action::AnswerCommandLine, ""},
        {"nothing to show on", {}, {}, Action::ReportNoDisplay, ""},
        {"empty variables are no display", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
         Action::ReportNoDisplay, ""},
        {"X11", {}, {{"DISPLAY", ":0"}}, Action::ShowWindow, "xcb"},
        {"Wayland alone", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, Action::ShowWindow, "wayland"},
        {"Wayland with XWayland", {}, {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}},
         Action::ShowWindow, "xcb"},
        {"the user's platform variable", {},
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}, {"QT_QPA_PLATFORM", "wayland"}},
         Action::ShowWindow, ""},
        {"the user's platform option", {"-platform", "wayland"},
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}}, Action::ShowWindow, ""},
        {"a chosen platform needs no display", {}, {{"QT_QPA_PLATFORM", "offscreen"}},
         Action::ShowWindow, ""},
        {"--platform with two dashes", {"--platform", "offscreen"}, {}, Action::ShowWindow, ""},
        {"-platform with no name, passed over as Qt does", {"-platform"},
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}}, Action::ShowWindow, "xcb"},
    };
    for (const Case &each : cases) {
        const StartupPlan plan = planStartup(each.arguments, lookupIn(each.environment));
        EXPECT_EQ(plan.action, each.action) << each.what;
        EXPECT_EQ(plan.platform, each.platform) << each.what;
        // A problem text must be there exactly when no display is reported: for "nothing to show
        // on" both sides are false, for "X11" both are true.
        EXPECT_EQ(plan.problem.empty(), each.action != Action::ReportNoDisplay) << each.what;
    }
}

TEST(StartupPlan, UnreachableDisplayNamesWhatWasTried)
{
    const std::map<std::string, std::string> session{{"DISPLAY", ":5"},
                                                     {"WAYLAND_DISPLAY", "wayland-1"}};
    const std::string message = unreachableDisplayMessage({}, lookupIn(session));
    EXPECT_NE(message.find("DISPLAY=:5"), std::string::npos) << message;
    EXPECT_NE(message.find("WAYLAND_DISPLAY=wayland-1"), std::string::npos) << message;
    // The message has to stay on one line.
    EXPECT_EQ(message.find('\n'), std::string::npos);
}

// The language of the program's own lines, as gettext would choose it.
TEST(StartupPlan, SpeaksTheLanguageOfTheUsersLocale)
{
    using StartupMessages::Language;
    const struct
    {
        // LC_ALL outranks LC_MESSAGES, which outranks LANG, and an empty LC_ALL is passed over.
        // The first entry of LANGUAGE then decides, so en_GB:bg gives English. The language code
        // is matched whole: bgx_XX is not Bulgarian.
        std::map<std::string, std::string> environment;
        Language language;
    } cases[] = {
        {{}, Language::English},
        {{{"LANG", "bg_BG.UTF-8"}}, Language::Bulgarian},
        {{{"LANG", "bg"}}, Language::Bulgarian},
        {{{"LANG", "bgx_XX.UTF-8"}}, Language::English},
        {{{"LANG", "en_GB.UTF-8"}}, Language::English},
        {{{"LANG", "bg_BG.UTF-8"}, {"LC_ALL", "C.UTF-8"}}, Language::English},
        {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "bg_BG.UTF-8"}}, Language::Bulgarian},
        {{{"LANG", "en_GB.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", "bg_BG"}}, Language::Bulgarian},
        {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "bg:en"}}, Language::Bulgarian},
        {{{"LANG", "bg_BG.UTF-8"}, {"LANGUAGE", "en_GB:bg"}}, Language::English},
        // Under the C locale gettext reads no LANGUAGE.
        {{{"LANG", "C"}, {"LANGUAGE", "bg"}}, Language::English},
    };
    // These cases carry no description, so a failure prints the variables instead.
    for (const auto &each : cases)
        EXPECT_EQ(StartupMessages::userLanguage(lookupIn(each.environment)), each.language)
            << ::testing::PrintToString(each.environment);
}

// What the program sets itself is never named as what was tried.
TEST(StartupPlan, NamesOnlyWhatTheUserSet)
{
    const std::map<std::string, std::string> session{{"DISPLAY", ":5"}};
    const StartupPlan plan = planStartup({}, lookupIn(session));
    // The plan picked xcb by itself, so the message below may name DISPLAY=:5 but no platform.
    EXPECT_EQ(plan.platform, "xcb");
    EXPECT_EQ(plan.unreachableDisplay,
              "tralmira: could not reach the windowing system (DISPLAY=:5); start Tralmira from a"
              " desktop session");
    // The user asked for no platform, so there is none to report as missing.
    EXPECT_EQ(plan.missingPlatform, "");

    const StartupPlan chosen = planStartup({"-platform", "wayland:nowmdecorations"},
                                           lookupIn(session));
    EXPECT_EQ(chosen.unreachableDisplay,
              "tralmira: could not reach the windowing system (-platform wayland:nowmdecorations,"
              " DISPLAY=:5); start Tralmira from a desktop session");
    // The platform's name ends at the colon, while the option is quoted in full as it was typed.
    EXPECT_EQ(chosen.missingPlatform,
              "tralmira: Qt has no windowing platform \"wayland\" (-platform"
              " wayland:nowmdecorations); start Tralmira without choosing one");
}
