/*
 * Picks the user's language, from the environment or on Windows from the system, and builds each
 * message as one line in English or Bulgarian. The builders only return text: the caller passes in
 * the Language that userLanguage gave. Several lines are joined from shared fragments, so their
 * punctuation is split between the pieces. say writes a finished line out and adds the line end on
 * the standard error.
 */
#include "startupmessages.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace StartupMessages {

namespace {

#ifndef _WIN32
// A variable set to an empty string counts as not set, so userLanguage goes on to the next name.
bool isSet(const std::optional<std::string> &value)
{
    return value && !value->empty();
}

bool isBulgarian(const std::string &locale)
{
    // The separator after bg keeps out longer language codes that begin the same way: bg and
    // bg_BG.UTF-8 match, bgn does not.
    return locale == "bg" || locale.starts_with("bg_") || locale.starts_with("bg.")
           || locale.starts_with("bg@");
}
#endif

// Returns one of the two pointers without copying, so both must outlive the use; the callers here
// pass literals. Where the result starts a chain of +, wrap it in std::string if a literal or
// another pointer follows.
const char *inBoth(Language language, const char *english, const char *bulgarian)
{
    return language == Language::Bulgarian ? bulgarian : english;
}

std::string howToRun(Language language)
{
    return inBoth(language, "start Tralmira from a desktop session",
                  "стартирайте Тралмира от графична сесия");
}

std::string withoutScreenReader(Language language)
{
    return inBoth(language, "Tralmira starts without screen reader support",
                  "Тралмира започва без поддръжка за екранен четец");
}

// Starts with a semicolon because it continues the sentence that withoutScreenReader leaves open.
std::string restartBringsIt(Language language)
{
    return inBoth(language, "; start it again for a screen reader once the bus answers",
                  "; стартирайте я отново за екранен четец, когато шината отговори");
}

} // namespace

Language userLanguage(const EnvironmentLookup &environment)
{
#ifdef _WIN32
    (void)environment;
    // Only the primary language is compared, so the region in the language id makes no difference.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_BULGARIAN ? Language::Bulgarian
                                                                        : Language::English;
#else
    std::string locale;
    // The order is the precedence, and the first one set ends the search: with LANGUAGE unset,
    // LC_ALL=en_US.UTF-8 and LANG=bg_BG.UTF-8 give English.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const std::optional<std::string> value = environment(name); isSet(value)) {
            locale = *value;
            break;
        }
    }
    // gettext reads LANGUAGE, a list of preferences, only where a locale
    // other than C is set at all.
    if (!locale.empty() && locale != "C" && !locale.starts_with("C.") && locale != "POSIX") {
        // Only the first entry counts: LANGUAGE=de:bg gives de, and so English, even under a
        // Bulgarian LANG. Without a colon, find returns npos and substr takes the whole value.
        if (const std::optional<std::string> list = environment("LANGUAGE"); isSet(list))
            locale = list->substr(0, list->find(':'));
    }
    return isBulgarian(locale) ? Language::Bulgarian : Language::English;
#endif
}

std::string noDisplay(Language language)
{
    return std::string(inBoth(language,
                              "tralmira: no display to show the window on: neither DISPLAY nor"
                              " WAYLAND_DISPLAY is set; ",
                              "tralmira: няма екран, на който да се покаже прозорецът: не е"
                              " зададена нито DISPLAY, нито WAYLAND_DISPLAY; "))
           + howToRun(language);
}

std::string unreachableDisplay(Language language, const std::string &tried)
{
    // Fills the brackets in the line below, which would be empty when the user set nothing.
    const std::string what =
        tried.empty() ? inBoth(language, "the platform's default", "платформата по подразбиране")
                      : tried;
    return std::string(inBoth(language, "tralmira: could not reach the windowing system (",
                              "tralmira: графичната система не е достъпна ("))
           + what + "); " + howToRun(language);
}

std::string missingPlatform(Language language, const std::string &platform,
                            const std::string &chosenBy)
{
    if (language == Language::Bulgarian)
        return "tralmira: Qt няма графична платформа „" + platform + "“ (" + chosenBy
               + "); стартирайте Тралмира, без да избирате платформа";
    return "tralmira: Qt has no windowing platform \"" + platform + "\" (" + chosenBy
           + "); start Tralmira without choosing one";
}

std::string silentSessionBus(Language language)
{
    return std::string(inBoth(language, "tralmira: the D-Bus session bus does not answer; ",
                              "tralmira: сесийната шина на D-Bus не отговаря; "))
           + withoutScreenReader(language) + restartBringsIt(language);
}

std::string silentAccessibilityBus(Language language)
{
    return std::string(inBoth(language, "tralmira: the accessibility bus (AT-SPI) does not answer; ",
                              "tralmira: шината за достъпност (AT-SPI) не отговаря; "))
           + withoutScreenReader(language) + restartBringsIt(language);
}

std::string unknownOption(Language language, const std::string &option)
{
    if (language == Language::Bulgarian)
        return "tralmira: непозната опция „" + option + "“; tralmira --help изрежда опциите";
    return "tralmira: unknown option '" + option + "'; tralmira --help lists the options";
}

void say(const std::string &line)
{
#ifdef _WIN32
    if (!GetConsoleWindow()) {
        // The first call only measures. The length of -1 makes it count the terminating null as
        // well, so the buffer has room for it when the second call converts.
        const int length = MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, nullptr, 0);
        std::wstring text(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, text.data(), length);
        MessageBoxW(nullptr, text.c_str(), L"Tralmira", MB_OK | MB_ICONERROR);
        return;
    }
#endif
    std::fprintf(stderr, "%s\n", line.c_str());
    // Flushed at once, so that the line is not left in a buffer if the process ends abnormally
    // right after.
    std::fflush(stderr);
}

} // namespace StartupMessages
