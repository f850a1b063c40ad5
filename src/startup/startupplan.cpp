#include "startupplan.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

bool isSet(const EnvironmentLookup &environment, const std::string &name)
{
    const std::optional<std::string> value = environment(name);
    return value && !value->empty();
}

struct PlatformChoice
{
    std::string name;     // as the user gave it, options after a colon included
    std::string chosenBy; // "-platform xcb" or "QT_QPA_PLATFORM=xcb"
};

// The platform the user chose, if any: Qt's option, taken with one dash or
// two, wins over the variable.
std::optional<PlatformChoice> platformChosenByUser(const std::vector<std::string> &arguments,
                                                   const EnvironmentLookup &environment)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "-platform" && arguments[i] != "--platform")
            continue;
        // Qt passes over the option where no name follows it.
        if (i + 1 >= arguments.size())
            break;
        return PlatformChoice{arguments[i + 1], arguments[i] + " " + arguments[i + 1]};
    }
    if (isSet(environment, "QT_QPA_PLATFORM")) {
        const std::string name = *environment("QT_QPA_PLATFORM");
        return PlatformChoice{name, "QT_QPA_PLATFORM=" + name};
    }
    return std::nullopt;
}

// Only X11 and Wayland sessions name their display in the environment; the
// other desktops have one windowing platform, always there.
#if defined(_WIN32) || defined(__APPLE__)
constexpr bool displayNamedInEnvironment = false;
#else
constexpr bool displayNamedInEnvironment = true;
#endif

} // namespace

StartupPlan planStartup(const std::vector<std::string> &arguments,
                        const EnvironmentLookup &environment)
{
    StartupPlan plan;
    plan.language = StartupMessages::userLanguage(environment);
    if (std::ranges::any_of(arguments, [](const std::string &argument) {
            return std::ranges::find(answeredOptions, argument) != answeredOptions.end();
        })) {
        plan.action = StartupPlan::Action::AnswerCommandLine;
        return plan;
    }
    plan.unreachableDisplay = unreachableDisplayMessage(arguments, environment);
    const std::optional<PlatformChoice> chosen = platformChosenByUser(arguments, environment);
    if (chosen) {
        // Qt takes the part before a colon as the name, the rest as options.
        plan.missingPlatform = StartupMessages::missingPlatform(
            plan.language, chosen->name.substr(0, chosen->name.find(':')), chosen->chosenBy);
    }
    if (!displayNamedInEnvironment || chosen)
        return plan;

    const bool wayland = isSet(environment, "WAYLAND_DISPLAY");
    const bool x11 = isSet(environment, "DISPLAY");
    if (!wayland && !x11) {
        plan.action = StartupPlan::Action::ReportNoDisplay;
        plan.problem = StartupMessages::noDisplay(plan.language);
        return plan;
    }
    // A Wayland session that also runs XWayland shows the window through it:
    // there it has the designed title bar with a close box only and starts
    // centred. Natively, Qt draws its own title bar with minimize and
    // maximize buttons, and Wayland leaves the place to the compositor.
    plan.platform = x11 ? "xcb" : "wayland";
    return plan;
}

std::string unreachableDisplayMessage(const std::vector<std::string> &arguments,
                                      const EnvironmentLookup &environment)
{
    std::vector<std::string> tried;
    if (const std::optional<PlatformChoice> chosen = platformChosenByUser(arguments, environment))
        tried.push_back(chosen->chosenBy);
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (isSet(environment, name))
            tried.push_back(std::string(name) + "=" + *environment(name));
    std::string listed;
    for (const std::string &each : tried)
        listed += (listed.empty() ? "" : ", ") + each;
    return StartupMessages::unreachableDisplay(StartupMessages::userLanguage(environment), listed);
}

std::optional<std::string> processEnvironment(const std::string &name)
{
    if (const char *value = std::getenv(name.c_str()))
        return std::string(value);
    return std::nullopt;
}
