// A fixed number of choices, for callgrind to count the instructions of:
// run with --toggle-collect='runChoices*' so that only the choices count.
//
// Usage: choice_count widgets|labels|fake CHOICES
//   labels: the same choices' text alone, on the text floor (TextFloor)

#include "choices.h"
#include "faketoolkit.h"
#include "linkedselection.h"
#include "textfloor.h"
#include "tralmira.h"
#include "windowdesign.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <string>

namespace {

[[gnu::noinline]] void runChoicesOnWidgets(Tralmira &shown, int choices)
{
    for (int made = 0; made < choices; ++made)
        chooseOnWidgets(shown, made);
}

[[gnu::noinline]] void runChoicesOnTextFloor(TextFloor &floor,
                                             const std::vector<QString> &descriptions,
                                             int choices)
{
    for (int made = 0; made < choices; ++made)
        chooseOnTextFloor(floor, descriptions, made);
}

[[gnu::noinline]] void runChoicesThroughFake(FakeToolkit &toolkit, int choices)
{
    for (int made = 0; made < choices; ++made) {
        chooseThroughFake(toolkit, made);
        toolkit.clearLog();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: choice_count widgets|labels|fake CHOICES\n");
        return 2;
    }
    const std::string where = argv[1];
    const int choices = std::stoi(argv[2]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (where == "fake") {
        FakeToolkit toolkit;
        LinkedSelection selection(toolkit);
        toolkit.connect(selection);
        selection.Form_Load();
        runChoicesThroughFake(toolkit, choices);
        return 0;
    }
    if (where == "labels") {
        QApplication::setFont(WindowDesign::font());
        TextFloor floor;
        floor.show();
        if (!QTest::qWaitForWindowExposed(&floor))
            return 1;
        const std::vector<QString> descriptions = descriptionsOfChoices();
        // As on the widgets: every caption once in bold, and each description,
        // before the count.
        for (int made = 0; made < static_cast<int>(descriptions.size()); ++made)
            chooseOnTextFloor(floor, descriptions, made);
        runChoicesOnTextFloor(floor, descriptions, choices);
        return 0;
    }
    Tralmira shown;
    shown.Form_Load();
    shown.show();
    if (!QTest::qWaitForWindowExposed(&shown))
        return 1;
    // The first choice lays out and caches what every later one reuses.
    runChoicesOnWidgets(shown, 0);
    runChoicesOnWidgets(shown, choices);
    return 0;
}
