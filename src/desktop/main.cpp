#include "addressspace.h"
#include "drawingthreads.h"
#include "localenotice.h"
#include "platformstartguard.h"
#include "startupplan.h"
#include "tralmira.h"
#include "tralmiraapplication.h"

#ifdef TRALMIRA_CHECKS_ACCESSIBILITY_BUS
#include "accessibilitybridgejoin.h"
#include "accessibilitybuscheck.h"
#endif

#include <QApplication>

int main(int argc, char *argv[])
{
    AddressSpace::keepSmall();
    quietLocaleSwitchNotice();
    const StartupPlan plan = planStartup({argv + 1, argv + argc}, processEnvironment);
    if (plan.action == StartupPlan::Action::AnswerCommandLine)
        return TralmiraApplication::answerCommandLine(argc, argv);
    if (plan.action == StartupPlan::Action::ReportNoDisplay) {
        StartupMessages::say(plan.problem);
        return 1;
    }
#ifdef TRALMIRA_CHECKS_ACCESSIBILITY_BUS
    // What has not answered within half a second counts as silent.
    AccessibilityBusCheck buses(processEnvironment,
                                std::chrono::steady_clock::now() + std::chrono::milliseconds(500));
    buses.settle(plan.language);
#endif
    if (!plan.platform.empty())
        qputenv("QT_QPA_PLATFORM", plan.platform.c_str());
    DrawingThreads::drawOnTheWindowsThread();

    PlatformStartGuard guard(plan.unreachableDisplay, plan.missingPlatform);
    const std::unique_ptr<QApplication> app = TralmiraApplication::createApplication(argc, argv);
    guard.release();
    if (!TralmiraApplication::prepare(*app))
        return 1;
#ifdef TRALMIRA_CHECKS_ACCESSIBILITY_BUS
    if (buses.joinsLate())
        AccessibilityBridgeJoin::joinWhenAnswered(buses, plan.language, app.get());
#endif

    Tralmira window;
    TralmiraApplication::place(window);
    DrawingThreads::keepOnePoolThread();
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
