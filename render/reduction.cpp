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

void whiten(QImage& image, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(image.scanLine(y)) + r.left(), r.width(),
                    0xFFFFFFFFu);
}

// ANDs the blocks over the inked work region into the preview; returns the blocks written.
QRect reduceInto(QImage& out, const QImage& src, const QRect& ink, int V)
{
    if (V == CanvasSize) { // one to one
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            std::copy_n(reinterpret_cast<const std::uint32_t*>(src.constScanLine(y)) + ink.left(),
                        ink.width(),
                        reinterpret_cast<std::uint32_t*>(out.scanLine(y)) + ink.left());
        return ink;
    }
    const int j0 = blockOf(ink.left(), V);
    const int j1 = blockOf(ink.right(), V);
    const int i0 = blockOf(ink.top(), V);
    const int i1 = blockOf(ink.bottom(), V);
    const int x0 = blockStart(j0, V);
    std::vector<int> starts; // column block starts, relative to x0
    for (int j = j0; j <= j1 + 1; ++j)
        starts.push_back(blockStart(j, V) - x0);
    std::vector<std::uint32_t> rowAnd(static_cast<size_t>(starts.back()));
    for (int i = i0; i <= i1; ++i) {
        const int y0 = blockStart(i, V);
        std::memcpy(rowAnd.data(), src.constScanLine(y0) + size_t(x0) * 4, rowAnd.size() * 4);
        for (int y = y0 + 1; y < blockStart(i + 1, V); ++y)
            andInto(rowAnd.data(),
                    reinterpret_cast<const std::uint32_t*>(src.constScanLine(y)) + x0,
                    rowAnd.size());
        auto* dst = reinterpret_cast<std::uint32_t*>(out.scanLine(i)) + j0;
        for (size_t b = 0; b + 1 < starts.size(); ++b) {
            std::uint32_t v = 0xFFFFFFFFu;
            for (int x = starts[b]; x < starts[b + 1]; ++x)
                v &= rowAnd[static_cast<size_t>(x)];
            dst[b] = v;
        }
    }
    return QRect(QPoint(j0, i0), QPoint(j1, i1));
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
    b.inked = QRect();
    const QRect ink = canvas.dirtyRegion();
    if (!ink.isEmpty())
        b.inked = reduceInto(b.image, canvas.image(), ink, V);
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
