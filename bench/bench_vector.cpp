// The true-size outputs of the round scene (the round preset with its ring text, the star and
// a flat text 2): the shapes recorded, the SVG and PDF documents, and a 1200 dpi PNG of a
// 42 mm seal, all in process.

#include "formats/exporter.h"
#include "formats/exportjob.h"
#include "formats/sealexport.h"
#include "formats/vectorexport.h"
#include "model/designmodel.h"
#include "render/systemfaces.h"
#include "session/sealsession.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace veve;

namespace {

std::unique_ptr<SealSession> roundScene(double planMm)
{
    static const FaceCatalogue faces = systemFaceCatalogue();
    auto s = std::make_unique<SealSession>(faces);
    DesignBatch batch(s->model());
    s->setMmPerPixel(25.4 / 96);
    s->model().chooseKind(KindItem::C0);
    s->model().writeText(Param::SPE_TXT_2, QStringLiteral("合同专用章"));
    if (planMm > 0) {
        s->model().writeNumber(Param::PLAN_W, planMm);
        s->model().writeNumber(Param::PLAN_H, planMm);
    }
    return s;
}

void BM_VectorSeal(benchmark::State& state)
{
    const auto s = roundScene(0);
    s->vectorSeal(); // faces and outlines cached
    for (auto _ : state)
        benchmark::DoNotOptimize(s->vectorSeal());
}
BENCHMARK(BM_VectorSeal)->Unit(benchmark::kMillisecond);

void BM_SvgDocument(benchmark::State& state)
{
    const auto s = roundScene(0);
    s->vectorSeal();
    for (auto _ : state)
        benchmark::DoNotOptimize(svgDocument(s->vectorSeal()));
    state.counters["bytes"] = double(svgDocument(s->vectorSeal()).size());
}
BENCHMARK(BM_SvgDocument)->Unit(benchmark::kMillisecond);

void BM_PdfDocument(benchmark::State& state)
{
    const auto s = roundScene(0);
    s->vectorSeal();
    for (auto _ : state)
        benchmark::DoNotOptimize(pdfDocument(s->vectorSeal()));
    state.counters["bytes"] = double(pdfDocument(s->vectorSeal()).size());
}
BENCHMARK(BM_PdfDocument)->Unit(benchmark::kMillisecond);

void BM_Draw1200DpiOf42mmSeal(benchmark::State& state)
{
    const auto s = roundScene(42);
    const VectorSeal seal = s->vectorSeal();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderAtDpi(seal, 1200));
}
BENCHMARK(BM_Draw1200DpiOf42mmSeal)->Unit(benchmark::kMillisecond);

// Drawn, encoded and written, as the export command does it, at the print resolutions people
// pick most (dpi as the argument); one ink, so drawn as coverage and written as an indexed PNG.
void BM_PngOf42mmSeal(benchmark::State& state)
{
    const auto s = roundScene(42);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seal.png"));
    const int dpi = int(state.range(0));
    for (auto _ : state) {
        if (!exportSeal(*s, path, ExportType::Png, dpi))
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_PngOf42mmSeal)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);

// As the designer writes it: in bands, asked after each whether to go on.
void BM_Png1200DpiOf42mmSealInBands(benchmark::State& state)
{
    const auto s = roundScene(42);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seal.png"));
    for (auto _ : state) {
        const auto done =
            ExportJob::ofSeal(*s, ExportType::Png, 1200).run(path, [](int) { return true; });
        if (!done || *done != ExportOutcome::Written)
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_Png1200DpiOf42mmSealInBands)->Unit(benchmark::kMillisecond);

// A seal larger than the canvas, drawn whole: what the progress dialog is for.
void BM_Png1200DpiOf150mmSealInBands(benchmark::State& state)
{
    const auto s = roundScene(150);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seal.png"));
    for (auto _ : state) {
        const auto done =
            ExportJob::ofSeal(*s, ExportType::Png, 1200).run(path, [](int) { return true; });
        if (!done || *done != ExportOutcome::Written)
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_Png1200DpiOf150mmSealInBands)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

VEVE_GUI_BENCHMARK_MAIN()
