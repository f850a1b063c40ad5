// The built program started from a command line, in an environment that has
// nothing but what each case gives it.

#include "childprocess.h"
#include "filecontents.h"
#include "silentbuslines.h"
#include "x11session.h"
#include "xvfbserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Whether a text holds a run of five Latin letters or more (read without
// std::regex, which GCC's sanitizer build warns of).
bool hasEnglishWord(const std::string &text)
{
    std::string run;
    // Goes one step past the end, where a space stands in for the character, so that a run
    // reaching the end of the text is measured too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        // The bytes of a Cyrillic letter in UTF-8 lie outside both ranges, so Bulgarian text ends
        // a run just as a space does.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            run += c;
            continue;
        }
        if (run.size() >= 5)
            return true;
        run.clear();
    }
    return false;
}

} // namespace

namespace {

struct Outcome
{
    std::optional<int> status; // nothing when it ended by a signal
    std::string output;
    std::string errors;
};

// display: where a window the program shows is closed again, as its close
// box does; empty for a program that is to end by itself.
Outcome run(const std::vector<std::string> &arguments, const std::vector<std::string> &environment,
            const std::string &display = {})
{
    // The name joins the seed and the running test's name, so tests of this program do not share a
    // folder. Runs within one test follow one another and can reuse the name, since each removes
    // the folder at its end. There must be a running test: current_test_info() is null outside
    // one.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path()
        / ("tralmira-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
           + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    // A runtime directory has to be its owner's alone. Qt warns on the standard error about other
    // permissions, and that would spoil the comparisons of errors.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::vector<std::string> command{TRALMIRA_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables(environment);
    // Added to what the case gives, so even an empty environment holds this one variable. A
    // relative WAYLAND_DISPLAY is looked up in this folder, which is why tralmira-nobody finds no
    // socket there.
    variables.push_back("XDG_RUNTIME_DIR=" + folder.string());
    Outcome result;
    {
        // Both streams go to files in the folder. The inner block ends this object before those
        // files are read and the folder is removed.
        ChildProcess program(command, variables, (folder / "errors").string(),
                             ChildProcess::Environment::Empty, (folder / "output").string());
        if (!display.empty()) {
            const X11Session session(display);
            // When no window appears in ten seconds nothing is closed, and the outcome rests on
            // the wait for the exit below.
            if (const auto window = session.waitForWindow(program.id(), 10s))
                session.requestClose(*window);
        }
        result.status = program.waitForExit(20s);
    }
    result.output = fileContents(folder / "output");
    result.errors = fileContents(folder / "errors");
    std::filesystem::remove_all(folder);
    return result;
}

} // namespace

TEST(CommandLine, VersionAndHelpAnswerWithoutADisplay)
{
    // No DISPLAY or WAYLAND_DISPLAY is given, so the option has to be answered before the program
    // needs a windowing system.
    const Outcome version = run({"--version"}, {});
    ASSERT_EQ(version.status, 0) << version.errors;
    EXPECT_EQ(version.output, "Tralmira 1.00\n");
    EXPECT_EQ(version.errors, "");

    const Outcome help = run({"--help"}, {});
    ASSERT_EQ(help.status, 0) << help.errors;
    EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
    // Qt's own words, in Bulgarian as the window is.
    EXPECT_NE(help.output.find("Използване:"), std::string::npos) << help.output;
    EXPECT_EQ(help.errors, "");
}

// Qt 6.8 switches a C or POSIX locale's character type to UTF-8 and would
// say so on every start.
TEST(CommandLine, NothingOfQtsInACOrPosixLocale)
{
    // The last case has a UTF-8 LANG, but LC_CTYPE overrides LANG for the character type, so that
    // type is still C.
    const std::vector<std::string> locales[] = {{}, {"LANG=C"}, {"LC_ALL=POSIX"},
                                                {"LANG=C.UTF-8", "LC_CTYPE=C"}};
    for (const std::vector<std::string> &locale : locales) {
        // The last variable names the case in a failure: LC_CTYPE=C for the fourth.
        const std::string named = locale.empty() ? "an empty environment" : locale.back();
        for (const char *option : {"--version", "--help"}) {
            const Outcome result = run({option}, locale);
            ASSERT_EQ(result.status, 0) << named << ", " << option << ": " << result.errors;
            EXPECT_EQ(result.errors, "") << named << ", " << option;
        }
    }
}

TEST(CommandLine, WithoutAReachableDisplayItSaysSoInOneLineAndExitsWithOne)
{
    const struct
    {
        const char *what;
        std::vector<std::string> environment;
        const char *says;
    } cases[] = {
        {"no display at all", {}, "tralmira: no display to show the window on"},
        {"an X display nobody serves", {"DISPLAY=:97"}, "tralmira: could not reach the windowing system"},
        {"a Wayland socket nobody serves", {"WAYLAND_DISPLAY=tralmira-nobody"},
         "tralmira: could not reach the windowing system"},
        {"both, served by nobody", {"DISPLAY=:97", "WAYLAND_DISPLAY=tralmira-nobody"},
         "tralmira: could not reach the windowing system"},
    };
    for (const auto &each : cases) {
        const Outcome result = run({}, each.environment);
        // Stops the test here, because the next line dereferences the status, which is empty after
        // a signal.
        ASSERT_TRUE(result.status) << each.what << ": ended by a signal\n" << result.errors;
        EXPECT_EQ(*result.status, 1) << each.what;
        // rfind from position 0 can match only at the very start, so 0 means that the errors begin
        // with the expected words and nothing is printed before them.
        EXPECT_EQ(result.errors.rfind(each.says, 0), 0u) << each.what << ":\n" << result.errors;
        // One line break in the whole output means that no message of Qt's own stands beside the
        // program's line.
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1)
            << each.what << ":\n" << result.errors;
        EXPECT_NE(result.errors.find("desktop session"), std::string::npos) << each.what;
        // Qt's own message about a platform plugin that will not start advises reinstalling the
        // application. Leaving out the first letter matches it with a capital or a small r.
        EXPECT_EQ(result.errors.find("einstall"), std::string::npos) << each.what;
        EXPECT_EQ(result.output, "") << each.what;
    }
}

namespace {

// A socket that takes connections and never answers on them, as a bus whose
// daemon is stopped: the program's connection waits for the bus's greeting.
class SilentBus
{
public:
    SilentBus()
    {
        // The process id keeps two test programs running at once from using the same socket.
        path = std::filesystem::temp_directory_path()
               / ("tralmira-silent-" + std::to_string(getpid()));
        // A socket file left by an earlier process with the same id would make bind fail.
        std::filesystem::remove(path);
        // The member hides the function of the same name inside the class, hence the leading
        // colons.
        socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy() writes no terminating zero. The address was zeroed above and the last byte is
        // left alone, so the path stays terminated even when it is cut to fit.
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        // No accept() follows: the kernel completes connections into the queue by itself, so a
        // client connects, sends its greeting and then waits for a reply that does not come. On
        // failure the path is emptied, which also tells the destructor that there is no file to
        // remove.
        if (bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || listen(socket, 16) != 0)
            path.clear();
    }
    ~SilentBus()
    {
        ::close(socket);
        if (!path.empty())
            std::filesystem::remove(path);
    }
    // A copy would close the same descriptor and remove the same file a second time.
    SilentBus(const SilentBus &) = delete;
    SilentBus &operator=(const SilentBus &) = delete;

    std::string address() const { return "unix:path=" + path.string(); }

private:
    std::filesystem::path path;
    int socket = -1;
};

} // namespace

// Every line the program prints of its own, under an English and a Bulgarian
// locale, names what the user set and nothing that the program set itself.
TEST(CommandLine, ItsOwnLinesAreInTheUsersLanguage)
{
    // The server and the bus are made before the table, whose environments hold their addresses,
    // and they live until the last run is over.
    XvfbServer server(1024, 768);
    ASSERT_NE(server.display(), "");
    const std::string display = "DISPLAY=" + server.display();
    const SilentBus bus;
    // The cases with an unknown platform or option get the working display, so that what the line
    // reports is the user's choice and not a missing display. The silent accessibility bus is
    // given by its own variable, with the session bus address set to disabled:, so that the two
    // bus cases stay apart.
    const struct
    {
        const char *what;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        // True where the program prints its line and still starts. run then gets the display to
        // close the window on, and the expected status is 0 instead of 1.
        bool showsWindow;
        std::string english;
        std::string bulgarian;
    } cases[] = {
        {"no display", {}, {}, false,
         "tralmira: no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set;"
         " start Tralmira from a desktop session",
         "tralmira: няма екран, на който да се покаже прозорецът: не е зададена нито DISPLAY, нито"
         " WAYLAND_DISPLAY; стартирайте Тралмира от графична сесия"},
        {"an X display nobody serves", {}, {"DISPLAY=:97"}, false,
         "tralmira: could not reach the windowing system (DISPLAY=:97); start Tralmira from a"
         " desktop session",
         "tralmira: графичната система не е достъпна (DISPLAY=:97); стартирайте Тралмира от"
         " графична сесия"},
        {"a Wayland socket nobody serves", {}, {"WAYLAND_DISPLAY=tralmira-nobody"}, false,
         "tralmira: could not reach the windowing system (WAYLAND_DISPLAY=tralmira-nobody);"
         " start Tralmira from a desktop session",
         "tralmira: графичната система не е достъпна (WAYLAND_DISPLAY=tralmira-nobody);"
         " стартирайте Тралмира от графична сесия"},
        {"the user's platform, unreachable", {}, {"DISPLAY=:97", "QT_QPA_PLATFORM=xcb"}, false,
         "tralmira: could not reach the windowing system (QT_QPA_PLATFORM=xcb, DISPLAY=:97);"
         " start Tralmira from a desktop session",
         "tralmira: графичната система не е достъпна (QT_QPA_PLATFORM=xcb, DISPLAY=:97);"
         " стартирайте Тралмира от графична сесия"},
        {"the user's platform option, unreachable", {"-platform", "xcb"}, {"DISPLAY=:97"}, false,
         "tralmira: could not reach the windowing system (-platform xcb, DISPLAY=:97); start"
         " Tralmira from a desktop session",
         "tralmira: графичната система не е достъпна (-platform xcb, DISPLAY=:97); стартирайте"
         " Тралмира от графична сесия"},
        {"no such platform, with a working display", {"-platform", "nonsense"}, {display}, false,
         "tralmira: Qt has no windowing platform \"nonsense\" (-platform nonsense); start"
         " Tralmira without choosing one",
         "tralmira: Qt няма графична платформа „nonsense“ (-platform nonsense); стартирайте"
         " Тралмира, без да избирате платформа"},
        {"no such platform in the variable", {}, {display, "QT_QPA_PLATFORM=nonsense"}, false,
         "tralmira: Qt has no windowing platform \"nonsense\" (QT_QPA_PLATFORM=nonsense); start"
         " Tralmira without choosing one",
         "tralmira: Qt няма графична платформа „nonsense“ (QT_QPA_PLATFORM=nonsense);"
         " стартирайте Тралмира, без да избирате платформа"},
        {"an unknown option", {"--bogus"}, {display}, false,
         "tralmira: unknown option '--bogus'; tralmira --help lists the options",
         "tralmira: непозната опция „--bogus“; tralmira --help изрежда опциите"},
        {"a silent session bus", {}, {display, "DBUS_SESSION_BUS_ADDRESS=" + bus.address()}, true,
         SilentBusLines::sessionEnglish, SilentBusLines::sessionBulgarian},
        {"a silent accessibility bus", {},
         {display, "DBUS_SESSION_BUS_ADDRESS=disabled:", "AT_SPI_BUS_ADDRESS=" + bus.address()},
         true, SilentBusLines::accessibilityEnglish, SilentBusLines::accessibilityBulgarian},
    };
    for (const auto &each : cases) {
        for (const char *locale : {"C.UTF-8", "en_GB.UTF-8", "bg_BG.UTF-8"}) {
            SCOPED_TRACE(std::string(each.what) + ", LANG=" + locale);
            std::vector<std::string> environment(each.environment);
            // None of the cases sets LC_ALL or another LC_ variable, so LANG alone decides the
            // language.
            environment.push_back(std::string("LANG=") + locale);
            const Outcome result =
                run(each.arguments, environment, each.showsWindow ? server.display() : "");
            ASSERT_TRUE(result.status) << "ended by a signal\n" << result.errors;
            EXPECT_EQ(*result.status, each.showsWindow ? 0 : 1);
            // C.UTF-8 counts as English here: only a locale that begins with bg expects the
            // Bulgarian line.
            const bool bulgarian = std::string(locale).starts_with("bg");
            // Compares the whole of the standard error, so a second line from Qt or a library
            // fails the case as surely as a wrong word does.
            EXPECT_EQ(result.errors, (bulgarian ? each.bulgarian : each.english) + "\n");
            EXPECT_EQ(result.output, "");
        }
    }
}

// -? is a help option on every system, as on Windows, and the help has no
// line left in English where Qt's translation is installed, but for Qt's own
// options that --help-all adds, which Qt describes without a translation.
TEST(CommandLine, HelpIsInBulgarianThroughoutAndAnswersToQuestionMark)
{
    for (const char *option : {"-?", "-h", "--help", "--help-all"}) {
        SCOPED_TRACE(option);
        const Outcome help = run({option}, {"LANG=bg_BG.UTF-8"});
        ASSERT_EQ(help.status, 0) << help.errors;
        EXPECT_EQ(help.errors, "");
        EXPECT_NE(help.output.find("Използване:"), std::string::npos) << help.output;
        EXPECT_NE(help.output.find("  -h, --help "), std::string::npos) << help.output;
        // Every line that describes something says it in Cyrillic.
        std::istringstream lines(help.output);
        for (std::string line; std::getline(lines, line);) {
            // Qt's untranslated options begin here, and the rest of the output is left unchecked.
            // Of the four options, --help-all is the one expected to reach this.
            if (line.starts_with("  --qmljsdebugger"))
                break;
            // The search starts at 2 to pass the indent and finds the gap before the description:
            // in "  -h, --help  Text" it returns 12, so the option names are not taken for English
            // words. A wrapped line, indented further, matches at 2 and is checked whole. Without
            // a double space find returns npos, which min turns into the line's length; substr
            // then gives an empty description, where npos itself would make it throw.
            const std::string description = line.substr(std::min(line.size(), line.find("  ", 2)));
            EXPECT_FALSE(hasEnglishWord(description)) << line;
        }
    }
}
