// From a change to a file: one pass of the peers' scene at 1000 %, the output bitmap cut from
// it and written as PNG, in process. The pieces are timed apart too, and the PNG settings are
// swept so that the shipped one can be chosen with its size beside its time.

#include "formats/exactpalette.h"
#include "formats/exporter.h"
#include "formats/palettepng.h"
#include "formats/sealexport.h"
#include "model/designmodel.h"
#include "render/systemfaces.h"
#include "session/sealsession.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

using namespace veve;

namespace {

const FaceCatalogue& faces()
{
    static const FaceCatalogue f = systemFaceCatalogue();
    return f;
}

// The scene the peers were measured on: the round preset, its ring text, the star, a flat text 2.
std::unique_ptr<SealSession> scene(int viewSize)
{
    auto session = std::make_unique<SealSession>(faces());
    DesignBatch batch(session->model());
    session->setViewSize(viewSize);
    session->model().chooseKind(KindItem::C0);
    session->model().writeText(Param::SPE_TXT_2, QStringLiteral("合同专用章"));
    return session;
}

const QString& target(const char* name)
{
    static QTemporaryDir dir;
    static QString path;
    path = dir.filePath(QString::fromLatin1(name));
    return path;
}

// Argument: the preview's edge (291 at 100 %, 2910 at 1000 %).
void BM_PassCutWritePng(benchmark::State& state)
{
    const auto session = scene(static_cast<int>(state.range(0)));
    const QString& path = target("seal.png");
    for (auto _ : state) {
        session->redraw();
        if (!exportSeal(*session, path, ExportType::Png))
            state.SkipWithError("the export failed");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_PassCutWritePng)->Arg(291)->Arg(2910)->Unit(benchmark::kMillisecond);

// Each picture type from the same pass at 1000 %, the pass left out.
void BM_WriteType(benchmark::State& state)
{
    const auto session = scene(2910);
    const char* const names[] = {"seal.bmp", "seal.jpg", "seal.gif", "seal.png"};
    const ExportType types[] = {ExportType::Bmp, ExportType::Jpg, ExportType::Gif, ExportType::Png};
    const auto i = static_cast<size_t>(state.range(0));
    const QString& path = target(names[i]);
    state.SetLabel(names[i]);
    for (auto _ : state) {
        if (!exportSeal(*session, path, types[i]))
            state.SkipWithError("the export failed");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_WriteType)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_CutOutput(benchmark::State& state)
{
    const auto session = scene(2910);
    for (auto _ : state)
        benchmark::DoNotOptimize(session->outputBitmap(OutputSizeRule::Export));
}
BENCHMARK(BM_CutOutput)->Unit(benchmark::kMillisecond);

// The 1000 % seal's two colours found and packed into the one-bit picture the PNG writer takes.
void BM_PalettePicture(benchmark::State& state)
{
    const auto session = scene(2910);
    const QImage bitmap = session->outputBitmap(OutputSizeRule::Export);
    for (auto _ : state)
        benchmark::DoNotOptimize(palettePicture(bitmap, qRgb(255, 255, 255)));
}
BENCHMARK(BM_PalettePicture)->Unit(benchmark::kMillisecond);

// The 1000 % seal as the export writes its PNG, in memory: the palette picture, then its rows
// compressed at the level Qt's writer was given before (BM_IndexedPngCompression/50 plus
// BM_PalettePicture).
void BM_ExactPalettePng(benchmark::State& state)
{
    const auto session = scene(2910);
    const QImage bitmap = session->outputBitmap(OutputSizeRule::Export);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> png = exactPalettePng(bitmap, qRgb(255, 255, 255));
        bytes = png ? png->size() : 0;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExactPalettePng)->Unit(benchmark::kMillisecond);

// Qt's PNG compression setting on the indexed seal, in memory: 0 to 100 in Qt 6 (values
// under 11 store without compression), -1 for zlib's default.
void BM_IndexedPngCompression(benchmark::State& state)
{
    const auto session = scene(2910);
    const QImage bitmap = session->outputBitmap(OutputSizeRule::Export);
    const QImage indexed = *palettePicture(bitmap, qRgb(255, 255, 255));
    QByteArray bytes;
    for (auto _ : state) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setCompression(static_cast<int>(state.range(0)));
        writer.write(indexed);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_IndexedPngCompression)
    ->Arg(-1)
    ->DenseRange(0, 100, 10)
    ->Arg(11)
    ->Arg(95)
    ->Unit(benchmark::kMillisecond);

} // namespace

VEVE_GUI_BENCHMARK_MAIN()
