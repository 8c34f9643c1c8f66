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

Mask tileMask(int x1, int x2) // pixels x1..x2, inclusive, on the canvas
{
    Mask m{};
    for (int c = x1 / DirtyTiles::TileWidth; c <= x2 / DirtyTiles::TileWidth; ++c)
        m[static_cast<size_t>(c >> 6)] |= std::uint64_t(1) << (c & 63);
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
    mark(QRect(QPoint(x1, y), QPoint(x2, y)));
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
