#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What is settled from the command line and the environment before the
// application object exists: whether the program is only asked for its help
// or version, which need no window; whether there is a display to show the
// window on; and which windowing platform shows it. Standard C++ only, so
// that it is decided, and tested, without starting Qt.
struct StartupPlan
{
    enum class Action {
        AnswerCommandLine, // --help or --version: print and end, no display needed
        ShowWindow,
        ReportNoDisplay,
    };

    Action action = Action::ShowWindow;
    // The windowing platform to ask Qt for; empty leaves the choice to Qt.
    std::string platform;
    // Why there is no window, as one line for the standard error.
    std::string problem;
};

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string &name)>;

// arguments: the command line without the program's name.
StartupPlan planStartup(const std::vector<std::string> &arguments,
                        const EnvironmentLookup &environment);

// The one line to print when the windowing system could not be reached,
// whatever the reason: what was tried, and how to run the program instead.
std::string unreachableDisplayMessage(const EnvironmentLookup &environment);

// The environment of this process.
std::optional<std::string> processEnvironment(const std::string &name);
