#include "render/dirtytiles.h"

#include "render/pixelmath.h"

#include <algorithm>

namespace veve {

namespace {

const QRect kWhole(0, 0, CanvasSize, CanvasSize);

constexpr int Columns = (CanvasSize + DirtyTiles::TileWidth - 1) / DirtyTiles::TileWidth;
static_assert(Columns <= 128, "two words of tile columns");

using Mask = DirtyTiles::Mask;

bool has(const Mask& m, int c)
{
    return (m[static_cast<size_t>(c >> 6)] >> (c & 63)) & 1;
}

// Bits lo..hi (inclusive) of one 64-bit word, both within 0..63.
std::uint64_t bitRange(int lo, int hi)
{
    const std::uint64_t upTo = hi >= 63 ? ~std::uint64_t(0) : (std::uint64_t(2) << hi) - 1;
    return upTo & (~std::uint64_t(0) << lo);
}

Mask tileMask(int x1, int x2) // pixels x1..x2, inclusive, on the canvas
{
    const int c1 = x1 / DirtyTiles::TileWidth;
    const int c2 = x2 / DirtyTiles::TileWidth;
    Mask m{};
    if (c1 < 64)
        m[0] = bitRange(c1, std::min(c2, 63));
    if (c2 >= 64)
        m[1] = bitRange(std::max(c1, 64) - 64, c2 - 64);
    return m;
}

void orInto(Mask& to, const Mask& m)
{
    to[0] |= m[0];
    to[1] |= m[1];
}

void appendRuns(const Mask& mask, std::vector<std::pair<int, int>>& out)
{
    for (int c = 0; c < Columns; ++c) {
        if (!has(mask, c))
            continue;
        const int first = c;
        while (c + 1 < Columns && has(mask, c + 1))
            ++c;
        out.emplace_back(first * DirtyTiles::TileWidth,
                         std::min((c + 1) * DirtyTiles::TileWidth, CanvasSize));
    }
}

} // namespace

void DirtyTiles::mark(const QRect& r)
{
    const QRect c = r.intersected(kWhole);
    if (c.isEmpty())
        return;
    const Mask m = tileMask(c.left(), c.right());
    for (int b = c.top() / TileHeight; b <= c.bottom() / TileHeight; ++b)
        orInto(bands_[static_cast<size_t>(b)], m);
    bounds_ = bounds_.united(c);
}

void DirtyTiles::markRow(int y, int x1, int x2)
{
    // Called for every run of a polygon: no rectangle arithmetic beyond the bounds.
    if (y < 0 || y >= CanvasSize)
        return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, CanvasSize - 1);
    if (x1 > x2)
        return;
    orInto(bands_[static_cast<size_t>(y / TileHeight)], tileMask(x1, x2));
    if (bounds_.isEmpty())
        bounds_ = QRect(QPoint(x1, y), QPoint(x2, y));
    else
        bounds_.setCoords(std::min(bounds_.left(), x1), std::min(bounds_.top(), y),
                          std::max(bounds_.right(), x2), std::max(bounds_.bottom(), y));
}

void DirtyTiles::reset()
{
    if (bounds_.isEmpty())
        return;
    for (int b = bounds_.top() / TileHeight; b <= bounds_.bottom() / TileHeight; ++b)
        bands_[static_cast<size_t>(b)] = Mask{};
    bounds_ = QRect();
}

std::vector<std::pair<int, int>> DirtyTiles::columns(int y0, int y1) const
{
    std::vector<std::pair<int, int>> out;
    const int top = std::max(y0, bounds_.top());
    const int bottom = std::min(y1 - 1, bounds_.bottom());
    if (bounds_.isEmpty() || top > bottom)
        return out;
    Mask mask{};
    for (int b = top / TileHeight; b <= bottom / TileHeight; ++b)
        orInto(mask, bands_[static_cast<size_t>(b)]);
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
