// Each image effect alone on the largest preview (1000 % zoom, 2910 x 2910), as the effects
// tab applies it after a render pass.

#include "session/effects.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace veve;

namespace {

constexpr int PreviewSize = 2910;

// A red seal on white: double ring, four characters, a star; hard edges as the reduction gives.
const QImage& sealPreview()
{
    static const QImage img = [] {
        QImage im(PreviewSize, PreviewSize, QImage::Format_RGB32);
        im.fill(Qt::white);
        QPainter p(&im);
        const QColor red(255, 0, 0);
        p.setPen(QPen(red, 90));
        p.drawEllipse(QRect(150, 150, 2610, 2610));
        p.setPen(QPen(red, 25));
        p.drawEllipse(QRect(330, 330, 2250, 2250));
        QFont font;
        font.setPixelSize(700);
        p.setFont(font);
        p.setPen(red);
        p.drawText(QRect(600, 600, 1710, 1710), Qt::AlignCenter, QStringLiteral("篆刻\n印章"));
        p.setBrush(red);
        p.setPen(Qt::NoPen);
        const QPointF star[] = {{1455, 380}, {1530, 560}, {1720, 560}, {1570, 670}, {1630, 850},
                                {1455, 740}, {1280, 850}, {1340, 670}, {1190, 560}, {1380, 560}};
        p.drawPolygon(star, 10);
        return im;
    }();
    return img;
}

void runEffect(benchmark::State& state, const EffectSettings& s)
{
    const QImage& in = sealPreview();
    Random random;
    for (auto _ : state) {
        QImage out = applyEffects(in, s, random);
        benchmark::DoNotOptimize(out.constBits());
    }
}

void BM_Neutral(benchmark::State& st)
{
    runEffect(st, {});
}
void BM_Greyscale(benchmark::State& st)
{
    runEffect(st, {.grey = true});
}
void BM_Lightness(benchmark::State& st)
{
    runEffect(st, {.lightness = 60});
}
void BM_Sponge(benchmark::State& st)
{
    runEffect(st, {.sponge = static_cast<int>(st.range(0))});
}
void BM_Saturation(benchmark::State& st)
{
    runEffect(st, {.saturation = 120});
}
void BM_Blur(benchmark::State& st)
{
    runEffect(st, {.blur = static_cast<int>(st.range(0))});
}
void BM_Emboss(benchmark::State& st)
{
    runEffect(st, {.emboss = true});
}
void BM_Invert(benchmark::State& st)
{
    runEffect(st, {.invert = true});
}
void BM_Contrast(benchmark::State& st)
{
    runEffect(st, {.contrast = 250});
}
void BM_Sharpen(benchmark::State& st)
{
    runEffect(st, {.sharpen = 100});
}
void BM_HorizontalFlip(benchmark::State& st)
{
    runEffect(st, {.hflip = true});
}
void BM_VerticalFlip(benchmark::State& st)
{
    runEffect(st, {.vflip = true});
}
void BM_Rotation(benchmark::State& st)
{
    runEffect(st, {.rotation = static_cast<int>(st.range(0))});
}

// Every effect at once, for scale; not a budget of its own.
void BM_AllEffects(benchmark::State& st)
{
    runEffect(st, {.blur = 5,
                   .lightness = 20,
                   .contrast = 100,
                   .saturation = 60,
                   .sharpen = 50,
                   .sponge = 5,
                   .rotation = 30,
                   .hflip = true,
                   .vflip = true,
                   .grey = true,
                   .emboss = true,
                   .invert = true});
}

BENCHMARK(BM_Neutral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Greyscale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lightness)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sponge)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Saturation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Arg(1)->Arg(2)->Arg(3)->Arg(7)->Arg(12)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Emboss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sharpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HorizontalFlip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerticalFlip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotation)->Arg(30)->Arg(90)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

} // namespace

VEVE_GUI_BENCHMARK_MAIN()
