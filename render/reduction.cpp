#include "render/reduction.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veve {

namespace {

// Where preview block j starts in work pixels.
int blockStart(int j, int viewSize)
{
    return static_cast<int>(static_cast<long long>(j) * CanvasSize / viewSize);
}

// The preview block that holds work pixel x: the last j whose start is at or before x.
int blockOf(int x, int viewSize)
{
    return static_cast<int>(((static_cast<long long>(x) + 1) * viewSize - 1) / CanvasSize);
}

// acc[x] &= row[x]. Written out in vector instructions: this loop is most of a pass at small
// zooms, and the compiler leaves it scalar at -O2.
void andInto(std::uint32_t* acc, const std::uint32_t* row, size_t n)
{
    size_t x = 0;
#if defined(__SSE2__)
    for (; x + 8 <= n; x += 8) {
        auto* a = reinterpret_cast<__m128i*>(acc + x);
        const auto* r = reinterpret_cast<const __m128i*>(row + x);
        _mm_storeu_si128(a, _mm_and_si128(_mm_loadu_si128(a), _mm_loadu_si128(r)));
        _mm_storeu_si128(a + 1, _mm_and_si128(_mm_loadu_si128(a + 1), _mm_loadu_si128(r + 1)));
    }
#endif
    for (; x < n; ++x)
        acc[x] &= row[x];
}

using Span = PreviewReducer::Span;

void whiten(QImage& image, const std::vector<Span>& spans)
{
    for (const Span& s : spans)
        fillPixels(reinterpret_cast<std::uint32_t*>(image.scanLine(s.row)) + s.first,
                   s.last - s.first + 1, 0xFFFFFFFFu);
}

// Preview row i, blocks j0 .. j1: each the AND of its work pixels.
void reduceBlocks(QImage& out, const QImage& src, int i, int j0, int j1, int V,
                  std::vector<std::uint32_t>& rowAnd)
{
    const int x0 = blockStart(j0, V);
    const int x1 = blockStart(j1 + 1, V);
    rowAnd.resize(static_cast<size_t>(x1 - x0));
    const int y0 = blockStart(i, V);
    std::memcpy(rowAnd.data(), src.constScanLine(y0) + size_t(x0) * 4, rowAnd.size() * 4);
    for (int y = y0 + 1; y < blockStart(i + 1, V); ++y)
        andInto(rowAnd.data(), reinterpret_cast<const std::uint32_t*>(src.constScanLine(y)) + x0,
                rowAnd.size());
    auto* dst = reinterpret_cast<std::uint32_t*>(out.scanLine(i));
    int x = 0;
    for (int j = j0; j <= j1; ++j) {
        const int end = blockStart(j + 1, V) - x0;
        std::uint32_t v = 0xFFFFFFFFu;
        for (; x < end; ++x)
            v &= rowAnd[static_cast<size_t>(x)];
        dst[j] = v;
    }
}

// ANDs the blocks over the touched tiles into the preview; returns the blocks written.
std::vector<Span> reduceInto(QImage& out, const QImage& src, const DirtyTiles& tiles, int V)
{
    std::vector<Span> written;
    const QRect ink = tiles.bounds();
    if (ink.isEmpty())
        return written;
    std::vector<std::uint32_t> rowAnd;
    for (int i = blockOf(ink.top(), V); i <= blockOf(ink.bottom(), V); ++i) {
        int done = -1; // blocks up to here are written in this row
        for (const auto& [x0, x1] : tiles.columns(blockStart(i, V), blockStart(i + 1, V))) {
            const int j0 = std::max(blockOf(x0, V), done + 1);
            const int j1 = blockOf(x1 - 1, V);
            if (j0 > j1)
                continue;
            if (V == CanvasSize) // one to one
                std::copy_n(reinterpret_cast<const std::uint32_t*>(src.constScanLine(i)) + j0,
                            j1 - j0 + 1, reinterpret_cast<std::uint32_t*>(out.scanLine(i)) + j0);
            else
                reduceBlocks(out, src, i, j0, j1, V, rowAnd);
            written.push_back({i, j0, j1});
            done = j1;
        }
    }
    return written;
}

} // namespace

QImage PreviewReducer::reduce(const WorkCanvas& canvas, int viewSize)
{
    const int V = std::clamp(viewSize, 1, CanvasSize);
    Buffer& b = buffers_[static_cast<size_t>(next_)];
    next_ ^= 1;
    if (b.image.size() != QSize(V, V) || !b.image.isDetached()) {
        // New size, or the caller still holds this buffer: start a fresh one.
        b.image = QImage(V, V, QImage::Format_RGB32);
        b.image.fill(Qt::white);
    } else {
        whiten(b.image, b.inked);
    }
    b.inked = reduceInto(b.image, canvas.image(), canvas.dirtyTiles(), V);
    return b.image;
}

QImage reduceCanvas(const WorkCanvas& canvas, int viewSize)
{
    PreviewReducer reducer;
    QImage out = reducer.reduce(canvas, viewSize);
    out.detach(); // not the reducer's buffer any more
    return out;
}

} // namespace veve
