// The render pass against the cost of clearing the whole work canvas, in one program so the
// ratio can be read off one run. The scene is the one peer renderers were measured on: the
// round preset with its eight-character ring text, the star and a flat text 2.

#include "model/designmodel.h"
#include "render/renderpass.h"
#include "render/systemfaces.h"

#include <QGuiApplication>

#include "benchmain.h"

#include <benchmark/benchmark.h>

using namespace veve;

namespace {

const FaceCatalogue& faces()
{
    static const FaceCatalogue f = systemFaceCatalogue();
    return f;
}

RenderInput roundScene(int viewSize)
{
    DesignModel model(faces());
    model.chooseKind(KindItem::C0);
    model.writeText(Param::SPE_TXT_2, QStringLiteral("合同专用章"));
    RenderInput in;
    in.design = model.design();
    in.drawStyle = model.drawStyle();
    in.settings.mmPerPixel = model.mmPerPixel();
    in.settings.viewSize = viewSize;
    return in;
}

void BM_ClearWholeCanvas(benchmark::State& state)
{
    QImage canvas(CanvasSize, CanvasSize, QImage::Format_RGB32);
    for (auto _ : state) {
        canvas.fill(Qt::white);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_ClearWholeCanvas)->Unit(benchmark::kMillisecond);

// Argument: the preview's edge, 291 at 100 % and 2910 at 1000 %.
void BM_RenderPassRoundScene(benchmark::State& state)
{
    const RenderInput in = roundScene(static_cast<int>(state.range(0)));
    Renderer renderer(faces());
    // Outlines and fonts are cached from the first pass on; the second touches whatever the
    // first left untouched, so that no first touch of memory falls into the timed loop.
    renderer.render(in);
    renderer.render(in);
    for (auto _ : state) {
        RenderResult r = renderer.render(in);
        benchmark::DoNotOptimize(r);
    }
    // Work pixels the pass clears and reduces, against the seal's bounding box.
    double touched = 0;
    for (const QRect& t : renderer.workCanvas().dirtyTiles().rects())
        touched += double(t.width()) * t.height();
    const QRect box = renderer.workCanvas().dirtyRegion();
    state.counters["touchedMpx"] = touched / 1e6;
    state.counters["boxMpx"] = double(box.width()) * box.height() / 1e6;
}
BENCHMARK(BM_RenderPassRoundScene)->Arg(291)->Arg(2910)->Unit(benchmark::kMillisecond);

// As the designer runs passes: the last result is still held while the next is drawn.
void BM_RenderPassHoldingLast(benchmark::State& state)
{
    const RenderInput in = roundScene(static_cast<int>(state.range(0)));
    Renderer renderer(faces());
    RenderResult last = renderer.render(in);
    last = renderer.render(in);
    last = renderer.render(in);
    for (auto _ : state) {
        RenderResult r = renderer.render(in);
        last = std::move(r);
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(BM_RenderPassHoldingLast)->Arg(291)->Arg(2910)->Unit(benchmark::kMillisecond);

// Every pass changes the design, as holding a spin box arrow does.
void BM_RenderPassChangingSize(benchmark::State& state)
{
    RenderInput in = roundScene(291);
    Renderer renderer(faces());
    double size = 30;
    for (auto _ : state) {
        size = size >= 45 ? 30 : size + 0.1;
        in.design.setNumber(Param::PLAN_H, size);
        in.design.setNumber(Param::PLAN_W, size);
        in.design.setNumber(Param::SPE_F_R, size / 2 - 1.5);
        RenderResult r = renderer.render(in);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RenderPassChangingSize)->Unit(benchmark::kMillisecond);

void BM_RenderPassFrosted(benchmark::State& state)
{
    RenderInput in = roundScene(291);
    in.settings.frosting = 10;
    Random random;
    in.random = &random;
    Renderer renderer(faces());
    for (auto _ : state) {
        RenderResult r = renderer.render(in);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RenderPassFrosted)->Unit(benchmark::kMillisecond);

// A synthetic photo-like figure: smooth colours, every pixel different from its neighbours.
QImage figurePicture()
{
    QImage picture(240, 180, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y, (x * y) & 0xFF));
    return picture;
}

// Arguments: the screen density and the figure box's edge in millimetres, 0 for the same
// scene with no picture. 291 mm is the largest box: 11000 work pixels at 96 dpi, 34370 at 300.
void BM_RenderPassFigure(benchmark::State& state)
{
    DesignModel model(faces());
    model.setMmPerPixel(25.4 / static_cast<double>(state.range(0)));
    model.chooseKind(KindItem::C0);
    model.writeChoice(Param::CB_STYLE, 1);
    const double box = static_cast<double>(state.range(1));
    model.writeNumber(Param::SPB_W, box);
    model.writeNumber(Param::SPB_H, box);
    RenderInput in;
    in.design = model.design();
    in.drawStyle = model.drawStyle();
    in.settings.mmPerPixel = model.mmPerPixel();
    if (box > 0)
        in.figure = figurePicture();
    Renderer renderer(faces());
    renderer.render(in);
    for (auto _ : state) {
        RenderResult r = renderer.render(in);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RenderPassFigure)
    ->Args({96, 0})
    ->Args({96, 54})
    ->Args({96, 291})
    ->Args({300, 0})
    ->Args({300, 291})
    ->Unit(benchmark::kMillisecond);

} // namespace

VEVE_GUI_BENCHMARK_MAIN()
