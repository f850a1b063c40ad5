/*
 * Decides from the command line and environment whether a window is needed, then starts Qt and
 * runs its event loop around one window.
 */
#include "platformstartguard.h"
#include "startupplan.h"
#include "tralmira.h"
#include "tralmiraapplication.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    const StartupPlan plan = planStartup({argv + 1, argv + argc}, processEnvironment);
    if (plan.action == StartupPlan::Action::AnswerCommandLine)
        return TralmiraApplication::answerCommandLine(argc, argv);
    if (plan.action == StartupPlan::Action::ReportNoDisplay) {
        std::fprintf(stderr, "%s\n", plan.problem.c_str());
        return 1;
    }
    // Qt reads this variable while QApplication is constructed, so it has to be set before that;
    // an empty platform leaves it untouched.
    if (!plan.platform.empty())
        qputenv("QT_QPA_PLATFORM", plan.platform.c_str());

    PlatformStartGuard guard(unreachableDisplayMessage(processEnvironment));
    QApplication app(argc, argv);
    guard.release();
    TralmiraApplication::prepare(app);

    Tralmira window;
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
