#include "startupplan.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr std::array<std::string_view, 6> answeredOptions{
    "-h", "--help", "-?", "--help-all", "-v", "--version"};

bool isSet(const EnvironmentLookup &environment, const std::string &name)
{
    const std::optional<std::string> value = environment(name);
    return value && !value->empty();
}

bool platformChosenByUser(const std::vector<std::string> &arguments,
                          const EnvironmentLookup &environment)
{
    // Qt takes its own options with one dash or two.
    return isSet(environment, "QT_QPA_PLATFORM")
           || std::ranges::any_of(arguments, [](const std::string &argument) {
                  return argument == "-platform" || argument == "--platform";
              });
}

// Only X11 and Wayland sessions name their display in the environment; the
// other desktops have one windowing platform, always there.
#if defined(_WIN32) || defined(__APPLE__)
constexpr bool displayNamedInEnvironment = false;
#else
constexpr bool displayNamedInEnvironment = true;
#endif

constexpr const char *howToRun = "start Tralmira from a desktop session";

} // namespace

StartupPlan planStartup(const std::vector<std::string> &arguments,
                        const EnvironmentLookup &environment)
{
    StartupPlan plan;
    if (std::ranges::any_of(arguments, [](const std::string &argument) {
            return std::ranges::find(answeredOptions, argument) != answeredOptions.end();
        })) {
        plan.action = StartupPlan::Action::AnswerCommandLine;
        return plan;
    }
    if (!displayNamedInEnvironment || platformChosenByUser(arguments, environment))
        return plan;

    const bool wayland = isSet(environment, "WAYLAND_DISPLAY");
    const bool x11 = isSet(environment, "DISPLAY");
    if (!wayland && !x11) {
        plan.action = StartupPlan::Action::ReportNoDisplay;
        plan.problem = std::string("tralmira: no display to show the window on: neither DISPLAY"
                                   " nor WAYLAND_DISPLAY is set; ")
                       + howToRun;
        return plan;
    }
    // A Wayland session that also runs XWayland shows the window through it:
    // there it has the designed title bar with a close box only and starts
    // centred. Natively, Qt draws its own title bar with minimize and
    // maximize buttons, and Wayland leaves the place to the compositor.
    plan.platform = x11 ? "xcb" : "wayland";
    return plan;
}

std::string unreachableDisplayMessage(const EnvironmentLookup &environment)
{
    std::string tried;
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!isSet(environment, name))
            continue;
        if (!tried.empty())
            tried += ", ";
        tried += std::string(name) + "=" + *environment(name);
    }
    if (tried.empty())
        tried = "the platform's default";
    return "tralmira: could not reach the windowing system (" + tried + "); " + howToRun;
}

std::optional<std::string> processEnvironment(const std::string &name)
{
    if (const char *value = std::getenv(name.c_str()))
        return std::string(value);
    return std::nullopt;
}
