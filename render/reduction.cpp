#include "render/reduction.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

} // namespace

QImage reduceCanvas(const WorkCanvas& canvas, int viewSize)
{
    const int V = std::clamp(viewSize, 1, CanvasSize);
    QImage out(V, V, QImage::Format_RGB32);
    out.fill(Qt::white);
    const QRect ink = canvas.dirtyRegion();
    if (ink.isEmpty())
        return out;
    const QImage& src = canvas.image();
    const int j0 = blockOf(ink.left(), V);
    const int j1 = blockOf(ink.right(), V);
    const int i0 = blockOf(ink.top(), V);
    const int i1 = blockOf(ink.bottom(), V);
    const int x0 = blockStart(j0, V);
    const int x1 = blockStart(j1 + 1, V); // exclusive
    std::vector<std::uint32_t> rowAnd(static_cast<size_t>(x1 - x0));
    for (int i = i0; i <= i1; ++i) {
        std::fill(rowAnd.begin(), rowAnd.end(), 0xFFFFFFFFu);
        for (int y = blockStart(i, V); y < blockStart(i + 1, V); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y)) + x0;
            for (size_t x = 0; x < rowAnd.size(); ++x)
                rowAnd[x] &= row[x];
        }
        auto* dst = reinterpret_cast<std::uint32_t*>(out.scanLine(i));
        for (int j = j0; j <= j1; ++j) {
            std::uint32_t v = 0xFFFFFFFFu;
            for (int x = blockStart(j, V); x < blockStart(j + 1, V); ++x)
                v &= rowAnd[static_cast<size_t>(x - x0)];
            dst[j] = v;
        }
    }
    return out;
}

} // namespace veve
