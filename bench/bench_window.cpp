// The designer window: start-up to the first drawn seal, one pass started by a spin box change,
// and a kind chosen from the menu until its seal is painted, all measured through the window as
// a user would cause them.

#include "app/appsetup.h"
#include "app/kindmenu.h"
#include "app/mainwindow.h"
#include "app/parametertabs.h"
#include "app/previewpane.h"
#include "render/systemfaces.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>

#include <benchmark/benchmark.h>

#include <memory>

using namespace veve;

namespace {

// The catalogue is built per process, as the program does once at start; it is timed too.
void BM_StartUpToFirstSeal(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>(systemFaceCatalogue());
        window->show(); // the first showing runs the round preset and its pass
        QCoreApplication::processEvents();
        if (window->session().passCount() != 1)
            state.SkipWithError("no seal drawn");
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstSeal)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SpinBoxChangeToPass(benchmark::State& state)
{
    MainWindow window(systemFaceCatalogue());
    window.show();
    QCoreApplication::processEvents();
    auto* box = qobject_cast<QDoubleSpinBox*>(window.parameters().editor(Param::SPE_F_H));
    if (!box) {
        state.SkipWithError("no spin box for SPE_F_H");
        return;
    }
    int passes = window.session().passCount();
    for (auto _ : state) {
        box->stepBy(box->value() > 8 ? -1 : 1); // one arrow click: one pass
        if (window.session().passCount() != ++passes)
            state.SkipWithError("not exactly one pass");
    }
}
BENCHMARK(BM_SpinBoxChangeToPass)->Unit(benchmark::kMillisecond);

// A kind chosen from the menu until the preview has painted its seal: the preset written, the
// pass, the effects and the paint, alternating between two kinds so that every round changes.
void BM_KindFromMenuToPaintedSeal(benchmark::State& state)
{
    MainWindow window(systemFaceCatalogue());
    window.show();
    QCoreApplication::processEvents();
    QAction* kinds[] = {window.kinds().action(KindItem::C1), window.kinds().action(KindItem::C0)};
    int passes = window.session().passCount();
    int round = 0;
    for (auto _ : state) {
        kinds[round++ % 2]->trigger();
        window.preview().repaint(); // painted now, not when the event loop comes round
        if (window.session().passCount() <= passes)
            state.SkipWithError("no pass");
        passes = window.session().passCount();
    }
}
BENCHMARK(BM_KindFromMenuToPaintedSeal)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
