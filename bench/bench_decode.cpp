// What the decoding guard (veve-decoder, a process with limits and a sandbox) costs: a 1000 x 1000
// PNG and a 200 x 200 BMP (a library thumbnail) decoded behind the guard and plainly, with the
// worker running (warm) and started for the request (cold); a metafile, whose decoder starts for
// each file; tiny files that declare a huge canvas; and the two ways of handing the pixels over.

#include "decode/decoderhost.h"
#include "decode/figurereader.h"
#include "decode/metafilereader.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <sys/mman.h>
#include <unistd.h>

using namespace veve;

namespace {

QImage ordinaryPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        p.fillRect(QRect(i * size.width() / 43, (i * 37) % (size.height() * 9 / 10),
                         size.width() / 8, size.height() / 11),
                   QColor::fromHsv(i * 9, 200, 220));
    }
    return picture;
}

QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

const QByteArray& png()
{
    static const QByteArray bytes = encoded(ordinaryPicture(QSize(1000, 1000)), "PNG");
    return bytes;
}

const QByteArray& thumbnail()
{
    static const QByteArray bytes = encoded(ordinaryPicture(QSize(200, 200)), "BMP");
    return bytes;
}

const QByteArray& bytesFor(const QByteArray& format)
{
    return format == "png" ? png() : thumbnail();
}

void guarded(benchmark::State& state, const QByteArray& format)
{
    const QByteArray& bytes = bytesFor(format);
    for (auto _ : state) {
        const Expected<QImage> r = decodeGuarded(bytes, format, QStringLiteral("a"));
        if (!r.has_value())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(r);
    }
}

// Every request starts a new decoder.
void guardedCold(benchmark::State& state, const QByteArray& format)
{
    const QByteArray& bytes = bytesFor(format);
    DecoderHost& worker = DecoderHost::pictures();
    for (auto _ : state) {
        state.PauseTiming();
        worker.stop();
        state.ResumeTiming();
        const Expected<QImage> r = decodeGuarded(bytes, format, QStringLiteral("a"));
        if (!r.has_value() || worker.processId() == 0)
            state.SkipWithError("not decoded by a decoder");
        benchmark::DoNotOptimize(r);
    }
}

void plain(benchmark::State& state, const QByteArray& format)
{
    QByteArray bytes = bytesFor(format);
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        benchmark::DoNotOptimize(opaqueOnWhite(reader.read()));
    }
}

// A canvas at the pixel limit (16384 x 4096) declared in a few bytes, as
// tests/data/hostile/make_canvases.py writes it: refused before the canvas is allocated.
QByteArray tinyCanvas(const QByteArray& format)
{
    if (format == "gif") {
        return QByteArray::fromHex("474946383961"           // GIF89a
                                   "00400010800000"         // screen, two colours
                                   "000000ffffff"           // the colours
                                   "2c00000000004000100002" // the frame
                                   "024401003b");           // LZW: clear, end; trailer
    }
    return QByteArray::fromHex("424d1e000000000000001a000000" // file header
                               "0c0000000040001001001800"     // core header, 24 bits
                               "00000000");                   // four bytes of pixels
}

void tiny(benchmark::State& state, const QByteArray& format)
{
    const QByteArray bytes = tinyCanvas(format);
    for (auto _ : state) {
        const Expected<QImage> r = decodeGuarded(bytes, format, QStringLiteral("a"));
        if (r.has_value())
            state.SkipWithError("read, not refused");
        benchmark::DoNotOptimize(r);
    }
}

// What Qt's readers cost on the same bytes without the check: the canvas allocated and cleared.
void tinyPlain(benchmark::State& state, const QByteArray& format)
{
    QByteArray bytes = tinyCanvas(format);
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        reader.setAllocationLimit(300);
        benchmark::DoNotOptimize(reader.read());
    }
}

BENCHMARK_CAPTURE(tinyPlain, gif_canvas_35b, QByteArray("gif"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tinyPlain, bmp_canvas_30b, QByteArray("bmp"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tiny, gif_canvas_35b, QByteArray("gif"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tiny, bmp_canvas_30b, QByteArray("bmp"))->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(plain, png_1000, QByteArray("png"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(guarded, png_1000, QByteArray("png"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(guardedCold, png_1000, QByteArray("png"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain, bmp_200, QByteArray("bmp"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(guarded, bmp_200, QByteArray("bmp"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(guardedCold, bmp_200, QByteArray("bmp"))->Unit(benchmark::kMillisecond);

// A WMF and an EMF of 96 x 48 pixels: a decoder of their own each, and the EMF's converter.
void metafile(benchmark::State& state, const QString& file)
{
    QFile f(QStringLiteral(VEVE_FIGURE_DATA "/") + file);
    if (!f.open(QIODevice::ReadOnly))
        return state.SkipWithError("no fixture");
    const QByteArray bytes = f.readAll();
    for (auto _ : state) {
        const Expected<QImage> r =
            file.endsWith(u"wmf") ? readWmfFigure(bytes, file) : readEmfFigure(bytes, file);
        if (!r.has_value())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK_CAPTURE(metafile, wmf, QStringLiteral("figure.wmf"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(metafile, emf, QStringLiteral("figure.emf"))->Unit(benchmark::kMillisecond);

// The two ways a 1000 x 1000 answer can reach its owner, each with one read of its pixels.
constexpr size_t AnswerBytes = 1000 * 1000 * 4;

quint64 readAll(const QImage& picture)
{
    const auto* words = reinterpret_cast<const quint64*>(picture.constBits());
    return std::accumulate(words, words + picture.sizeInBytes() / 8, quint64(0));
}

// The worker writes into a region that stays mapped; the owner copies out of it.
void BM_AnswerCopiedOut(benchmark::State& state)
{
    const QImage pixels = ordinaryPicture(QSize(1000, 1000));
    const int fd = ::memfd_create("bench", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, AnswerBytes) != 0)
        return state.SkipWithError("no memory file");
    void* map = ::mmap(nullptr, AnswerBytes, PROT_READ, MAP_SHARED, fd, 0);
    for (auto _ : state) {
        if (::pwrite(fd, pixels.constBits(), AnswerBytes, 0) != qint64(AnswerBytes))
            state.SkipWithError("not written");
        const QImage view(static_cast<const uchar*>(map), 1000, 1000, QImage::Format_RGB32);
        const QImage own = view.copy();
        benchmark::DoNotOptimize(readAll(own));
    }
    ::munmap(map, AnswerBytes);
    ::close(fd);
}
BENCHMARK(BM_AnswerCopiedOut)->Unit(benchmark::kMillisecond);

// The worker writes into a fresh region each time, which the owner maps and keeps.
void BM_AnswerHandedOver(benchmark::State& state)
{
    const QImage pixels = ordinaryPicture(QSize(1000, 1000));
    for (auto _ : state) {
        const int fd = ::memfd_create("bench", MFD_CLOEXEC);
        if (fd < 0 || ::pwrite(fd, pixels.constBits(), AnswerBytes, 0) != qint64(AnswerBytes))
            return state.SkipWithError("not written");
        void* map = ::mmap(nullptr, AnswerBytes, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        {
            const QImage own(static_cast<const uchar*>(map), 1000, 1000, QImage::Format_RGB32);
            benchmark::DoNotOptimize(readAll(own));
        }
        ::munmap(map, AnswerBytes);
    }
}
BENCHMARK(BM_AnswerHandedOver)->Unit(benchmark::kMillisecond);

} // namespace

VEVE_GUI_BENCHMARK_MAIN()
