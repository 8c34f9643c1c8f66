// The render pass against the cost of clearing the whole work canvas, in one program so the
// ratio can be read off one run.

#include "design/designmodel.h"
#include "render/renderpass.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace veve;

namespace {

RenderInput roundPreset()
{
    DesignModel model(FaceCatalogue({QStringLiteral("AR PL UMing CN")},
                                    {{QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")}}));
    model.chooseKind(KindItem::C0);
    model.writeNumber(Param::CL_LW, 0.3); // a centre line, so both layers are drawn
    RenderInput in;
    in.design = model.design();
    in.drawStyle = model.drawStyle();
    in.settings.mmPerPixel = model.mmPerPixel();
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

void BM_RenderPassRoundFrame(benchmark::State& state)
{
    const RenderInput in = roundPreset();
    Renderer renderer;
    for (auto _ : state) {
        RenderResult r = renderer.render(in);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RenderPassRoundFrame)->Unit(benchmark::kMillisecond);

// Every pass changes the design, as holding a spin box arrow does.
void BM_RenderPassChangingSize(benchmark::State& state)
{
    RenderInput in = roundPreset();
    Renderer renderer;
    double size = 30;
    for (auto _ : state) {
        size = size >= 45 ? 30 : size + 0.1;
        in.design.setNumber(Param::PLAN_H, size);
        in.design.setNumber(Param::PLAN_W, size);
        RenderResult r = renderer.render(in);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RenderPassChangingSize)->Unit(benchmark::kMillisecond);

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
