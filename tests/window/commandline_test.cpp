// The built program started from a command line, in an environment that has
// nothing but what each case gives it.

#include "childprocess.h"
#include "filecontents.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace std::chrono_literals;

namespace {

// What one run of the program left behind, its two output streams kept apart.
struct Outcome
{
    std::optional<int> status; // nothing when it ended by a signal
    std::string output;
    std::string errors;
};

// Runs the program once and returns when it has ended. The streams go to files in a temporary
// folder, which is removed before returning, so several runs in one test can use the same folder
// name one after another.
Outcome run(const std::vector<std::string> &arguments, const std::vector<std::string> &environment)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path()
        / ("tralmira-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
           + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    std::vector<std::string> command{TRALMIRA_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables(environment);
    // The runtime folder is the one variable added to those of the case; it is new and holds no
    // Wayland socket.
    variables.push_back("XDG_RUNTIME_DIR=" + folder.string());
    Outcome result;
    {
        // The inner block destroys the child process object before its output files are read and
        // their folder is removed.
        ChildProcess program(command, variables, (folder / "errors").string(),
                             ChildProcess::Environment::Empty, (folder / "output").string());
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
    const Outcome version = run({"--version"}, {});
    // An empty status is not equal to 0 either, so an end by a signal fails here too.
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

// Each case starts the program without arguments, with a different set of display variables. The
// message has to tell a display that was never named from one that was named but does not answer.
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
        // The status is dereferenced below, so it must be present; a failure here ends the test
        // without the remaining cases.
        ASSERT_TRUE(result.status) << each.what << ": ended by a signal\n" << result.errors;
        EXPECT_EQ(*result.status, 1) << each.what;
        // Searching backwards from position 0 can match at the very start alone, so this checks
        // how the text begins.
        EXPECT_EQ(result.errors.rfind(each.says, 0), 0u) << each.what << ":\n" << result.errors;
        // One newline in all means that nothing else, such as a message of Qt's own, was printed
        // on a line beside it.
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1)
            << each.what << ":\n" << result.errors;
        EXPECT_NE(result.errors.find("desktop session"), std::string::npos) << each.what;
        // Leaving out the first letter finds both "Reinstall" and "reinstall", the advice in Qt's
        // message about platform plugins.
        EXPECT_EQ(result.errors.find("einstall"), std::string::npos) << each.what;
        EXPECT_EQ(result.output, "") << each.what;
    }
}
