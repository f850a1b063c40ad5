/*
 * Runs one start from the first message handler to the event loop. The plan made from the
 * arguments and the environment picks the path: answer the command line, report the problem and
 * return 1, or build the application and its window. Memory and message settings each come before
 * the step they affect.
 */
#include "memorylimits.h"
#include "screenfit.h"
#include "startupplan.h"
#include "toolkitmessages.h"
#include "tralmira.h"
#include "tralmiraapplication.h"

#ifdef TRALMIRA_CHECKS_ACCESSIBILITY_BUS
#include "accessibilitybuses.h"
#endif

#include <QApplication>

int main(int argc, char *argv[])
{
    MemoryLimits::keepOneArena();
    ToolkitMessages::install();
    const StartupPlan plan = planStartup({argv + 1, argv + argc}, processEnvironment);
    if (plan.action == StartupPlan::Action::AnswerCommandLine)
        return TralmiraApplication::answerCommandLine(argc, argv);
    if (plan.action == StartupPlan::Action::ReportNoDisplay) {
        StartupMessages::say(plan.problem);
        return 1;
    }
#ifdef TRALMIRA_CHECKS_ACCESSIBILITY_BUS
    AccessibilityBuses::settle(plan.language, std::chrono::milliseconds(500));
#endif
    if (!plan.platform.empty())
        qputenv("QT_QPA_PLATFORM", plan.platform.c_str());
    MemoryLimits::drawWithoutGuiPool();

    ToolkitMessages::holdWhileConnecting(plan.unreachableDisplay, plan.missingPlatform);
    const std::unique_ptr<QApplication> app = ScreenFit::createApplication(argc, argv);
    ToolkitMessages::releaseHeld();
    if (!TralmiraApplication::prepare(*app))
        return 1;

    // Declared after app, so it is destroyed before the application object it needs.
    Tralmira window;
    ScreenFit::place(window);
    MemoryLimits::keepOnePoolThread();
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
