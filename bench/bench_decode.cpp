// What the decoding guard (a child process with limits) costs on an ordinary picture: a
// 1000 x 1000 PNG decoded behind the guard and plainly.

#include "output/figurereader.h"
#include "output/metafilereader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

#include "benchmain.h"

#include <benchmark/benchmark.h>

using namespace veve;

namespace {

QByteArray ordinaryPng()
{
    QImage picture(1000, 1000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i)
        p.fillRect(QRect(i * 23, (i * 37) % 900, 120, 90), QColor::fromHsv(i * 9, 200, 220));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

void BM_DecodePngGuarded(benchmark::State& state)
{
    const QByteArray png = ordinaryPng();
    for (auto _ : state) {
        const FigureResult r = decodeGuarded(png, "png", QStringLiteral("a.png"));
        if (!r.ok())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecodePngGuarded)->Unit(benchmark::kMillisecond);

void BM_DecodePngPlain(benchmark::State& state)
{
    QByteArray png = ordinaryPng();
    for (auto _ : state) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        benchmark::DoNotOptimize(opaqueOnWhite(reader.read()));
    }
}
BENCHMARK(BM_DecodePngPlain)->Unit(benchmark::kMillisecond);

} // namespace

VEVE_GUI_BENCHMARK_MAIN()
