// One user choice: on the real widgets, from the mouse event to the end of
// the repaint of both groups and the description box; and the same choice
// through the selection code and the fake toolkit alone.

#include "choices.h"
#include "faketoolkit.h"
#include "linkedselection.h"
#include "textfloor.h"
#include "tralmira.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The window and the text floor on the offscreen platform, made in main()
// for all the benchmarks and gone before the application is.
Tralmira *shownWindow = nullptr;
TextFloor *shownFloor = nullptr;

Tralmira &window()
{
    return *shownWindow;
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

// The floor under a choice: the same text changes on plain labels.
void BM_ChoiceOnTextFloor(benchmark::State &state)
{
    static const std::vector<QString> descriptions = descriptionsOfChoices();
    const auto choices = static_cast<int>(state.range(0));
    int made = 0;
    for (auto _ : state)
        for (int i = 0; i < choices; ++i)
            chooseOnTextFloor(*shownFloor, descriptions, made++);
    state.SetItemsProcessed(state.iterations() * choices);
}
BENCHMARK(BM_ChoiceOnTextFloor)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ChoiceThroughFakeToolkit(benchmark::State &state)
{
    FakeToolkit toolkit;
    LinkedSelection selection(toolkit);
    toolkit.connect(selection);
    selection.Form_Load();
    const auto choices = static_cast<int>(state.range(0));
    int made = 0;
    for (auto _ : state) {
        for (int i = 0; i < choices; ++i)
            chooseThroughFake(toolkit, made++);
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
    auto floor = std::make_unique<TextFloor>();
    floor->show();
    if (!QTest::qWaitForWindowExposed(floor.get()))
        return 1;
    shownFloor = floor.get();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
