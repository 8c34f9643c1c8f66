// The render pass against the cost of clearing the whole work canvas, in one program so the
// ratio can be read off one run. The scene is the one peer renderers were measured on: the
// round preset with its eight-character ring text, the star and a flat text 2.

#include "design/designmodel.h"
#include "render/renderpass.h"
#include "render/systemfaces.h"

#include <QGuiApplication>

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
    renderer.render(in); // outlines and fonts are cached from the first pass on
    for (auto _ : state) {
        RenderResult r = renderer.render(in);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RenderPassRoundScene)->Arg(291)->Arg(2910)->Unit(benchmark::kMillisecond);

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
