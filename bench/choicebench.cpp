// One user choice: on the real widgets, from the mouse event to the end of
// the repaint of both groups and the description box; and the same choice
// through the selection code and the fake toolkit alone.

#include "faketoolkit.h"
#include "linkedselection.h"
#include "routetable.h"
#include "tralmira.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The window on the offscreen platform, made in main() for all the
// benchmarks and gone before the application is.
Tralmira *shownWindow = nullptr;

Tralmira &window()
{
    return *shownWindow;
}

// Each choice is a new row, from the two groups in turn.
void chooseOnWidgets(Tralmira &shown, int made)
{
    const auto row = static_cast<std::size_t>((made * 5) % routeCount);
    QRadioButton *button = (made % 2 ? shown.sectionButtons() : shown.roadButtons()).at(row);
    QTest::mouseClick(button, Qt::LeftButton);
    // Whatever the click left to paint is painted now.
    QApplication::sendPostedEvents(&shown, QEvent::UpdateRequest);
}

void BM_ChoiceOnWidgets(benchmark::State &state)
{
    Tralmira &shown = window();
    const auto choices = static_cast<int>(state.range(0));
    int made = 0;
    for (auto _ : state)
        for (int i = 0; i < choices; ++i)
            chooseOnWidgets(shown, made++);
    state.SetComplexityN(choices);
    state.SetItemsProcessed(state.iterations() * choices);
}
BENCHMARK(BM_ChoiceOnWidgets)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)
    ->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_ChoiceThroughFakeToolkit(benchmark::State &state)
{
    FakeToolkit toolkit;
    LinkedSelection selection(toolkit);
    toolkit.connect(selection);
    selection.Form_Load();
    const auto choices = static_cast<int>(state.range(0));
    int made = 0;
    for (auto _ : state) {
        for (int i = 0; i < choices; ++i, ++made) {
            const auto row = static_cast<RowIndex>((made * 5) % routeCount);
            if (made % 2)
                toolkit.clickSection(row);
            else
                toolkit.clickRoad(row);
        }
        toolkit.clearLog();
    }
    state.SetComplexityN(choices);
    state.SetItemsProcessed(state.iterations() * choices);
}
BENCHMARK(BM_ChoiceThroughFakeToolkit)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)
    ->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto shown = std::make_unique<Tralmira>();
    shown->Form_Load();
    shown->show();
    if (!QTest::qWaitForWindowExposed(shown.get()))
        return 1;
    shownWindow = shown.get();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
