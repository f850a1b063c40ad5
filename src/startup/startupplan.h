#pragma once

#include "startupmessages.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    // What to say should the windowing system not answer, and should Qt
    // have no platform of the name the user chose (empty when the user chose
    // none), as settled before the program sets a platform of its own.
    std::string unreachableDisplay;
    std::string missingPlatform;
    // The language of every line the program prints itself.
    StartupMessages::Language language = StartupMessages::Language::English;
};

using StartupMessages::EnvironmentLookup;

// The options the program answers itself, with no display needed.
inline constexpr std::array<std::string_view, 6> answeredOptions{
    "-h", "--help", "-?", "--help-all", "-v", "--version"};

// arguments: the command line without the program's name.
StartupPlan planStartup(const std::vector<std::string> &arguments,
                        const EnvironmentLookup &environment);

// The one line to print when the windowing system could not be reached,
// whatever the reason: what the user set of it, and how to run the program
// instead.
std::string unreachableDisplayMessage(const std::vector<std::string> &arguments,
                                      const EnvironmentLookup &environment);

// The environment of this process.
std::optional<std::string> processEnvironment(const std::string &name);
