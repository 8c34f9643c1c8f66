#include "render/dirtytiles.h"

#include "render/pixelmath.h"

#include <algorithm>

namespace veve {

namespace {

const QRect kWhole(0, 0, CanvasSize, CanvasSize);

std::uint64_t tileMask(int x1, int x2) // pixels x1..x2, inclusive, on the canvas
{
    const int c1 = x1 / DirtyTiles::TileWidth;
    const int c2 = x2 / DirtyTiles::TileWidth;
    const std::uint64_t upTo = c2 >= 63 ? ~std::uint64_t(0) : (std::uint64_t(2) << c2) - 1;
    return upTo & ~((std::uint64_t(1) << c1) - 1);
}

void appendRuns(std::uint64_t mask, std::vector<std::pair<int, int>>& out)
{
    while (mask) {
        const int first = __builtin_ctzll(mask);
        const std::uint64_t shifted = ~(mask >> first);
        const int length = shifted ? __builtin_ctzll(shifted) : 64 - first;
        out.emplace_back(first * DirtyTiles::TileWidth,
                         std::min((first + length) * DirtyTiles::TileWidth, CanvasSize));
        mask &= length + first >= 64 ? 0 : ~std::uint64_t(0) << (first + length);
    }
}

} // namespace

void DirtyTiles::mark(const QRect& r)
{
    const QRect c = r.intersected(kWhole);
    if (c.isEmpty())
        return;
    const std::uint64_t m = tileMask(c.left(), c.right());
    for (int b = c.top() / TileHeight; b <= c.bottom() / TileHeight; ++b)
        bands_[static_cast<size_t>(b)] |= m;
    bounds_ = bounds_.united(c);
}

void DirtyTiles::markRow(int y, int x1, int x2)
{
    mark(QRect(QPoint(x1, y), QPoint(x2, y)));
}

void DirtyTiles::reset()
{
    if (bounds_.isEmpty())
        return;
    for (int b = bounds_.top() / TileHeight; b <= bounds_.bottom() / TileHeight; ++b)
        bands_[static_cast<size_t>(b)] = 0;
    bounds_ = QRect();
}

std::vector<std::pair<int, int>> DirtyTiles::columns(int y0, int y1) const
{
    std::vector<std::pair<int, int>> out;
    const int top = std::max(y0, bounds_.top());
    const int bottom = std::min(y1 - 1, bounds_.bottom());
    if (bounds_.isEmpty() || top > bottom)
        return out;
    std::uint64_t mask = 0;
    for (int b = top / TileHeight; b <= bottom / TileHeight; ++b)
        mask |= bands_[static_cast<size_t>(b)];
    appendRuns(mask, out);
    return out;
}

std::vector<QRect> DirtyTiles::rects() const
{
    std::vector<QRect> out;
    if (bounds_.isEmpty())
        return out;
    std::vector<std::pair<int, int>> runs;
    for (int b = bounds_.top() / TileHeight; b <= bounds_.bottom() / TileHeight; ++b) {
        runs.clear();
        appendRuns(bands_[static_cast<size_t>(b)], runs);
        const int y0 = b * TileHeight;
        const int y1 = std::min(y0 + TileHeight, CanvasSize);
        for (const auto& [x0, x1] : runs)
            out.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
    return out;
}

} // namespace veve
