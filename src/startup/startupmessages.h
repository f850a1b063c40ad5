#pragma once

#include <functional>
#include <optional>
#include <string>

// The lines the program itself prints on the standard error, in the user's
// language: Bulgarian under a Bulgarian locale, English otherwise. Each
// names only what the user set (a variable or an option), never what the
// program chose itself. Standard C++ only, so that every line is decided,
// and tested, without starting Qt.
namespace StartupMessages {

enum class Language { English, Bulgarian };

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string &name)>;

// The language of the user's messages, as gettext chooses it: LANGUAGE's
// first entry where a locale is set at all, otherwise the first of LC_ALL,
// LC_MESSAGES and LANG that is set; on Windows, the user's display language.
Language userLanguage(const EnvironmentLookup &environment);

// Neither DISPLAY nor WAYLAND_DISPLAY is set.
std::string noDisplay(Language language);
// The windowing system did not answer. tried: what the user set, as
// "DISPLAY=:1, -platform xcb"; empty when the user set nothing.
std::string unreachableDisplay(Language language, const std::string &tried);
// Qt has no windowing platform of the name the user chose.
std::string missingPlatform(Language language, const std::string &platform,
                            const std::string &chosenBy);
// The session bus, or the accessibility bus behind it, took no call in time:
// the window comes without what screen readers read it through, which the
// next start brings once the bus answers.
std::string silentSessionBus(Language language);
std::string silentAccessibilityBus(Language language);
// An option the program does not know, as the user wrote it.
std::string unknownOption(Language language, const std::string &option);

// Prints one of the lines above on the standard error; on Windows, where a
// desktop program has no console unless one started it, in a message box
// instead, as Qt shows its own command-line messages there.
void say(const std::string &line);

} // namespace StartupMessages
