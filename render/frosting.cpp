#include "render/frosting.h"

#include <array>

namespace veve {

namespace {

constexpr int kTile = 291;

// The texture corner of s x s pixels enlarged to a tile: true where the ink is cleared.
using TileMask = std::vector<std::uint32_t>; // 0xFFFFFFFF clears (ORs white), 0 keeps

const TileMask& tileMask(int s)
{
    static std::array<TileMask, kTile + 1> cache;
    TileMask& m = cache[s];
    if (m.empty()) {
        const QImage& tex = frostTexture();
        m.resize(kTile * kTile);
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                const bool black = qGray(tex.pixel(x * s / kTile, y * s / kTile)) < 128;
                m[y * kTile + x] = black ? 0xFFFFFFFFu : 0u;
            }
        }
    }
    return m;
}

// new = old OR (NOT texture), only where there can be ink: white stays white.
void orTile(QImage& img, const QRect& ink, int left, int top, const TileMask& mask)
{
    const QRect dest = QRect(left, top, kTile, kTile).intersected(ink);
    for (int y = dest.top(); y <= dest.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
        const std::uint32_t* m = mask.data() + (y - top) * kTile - left;
        for (int x = dest.left(); x <= dest.right(); ++x)
            row[x] |= m[x];
    }
}

} // namespace

const QImage& frostTexture()
{
    static const QImage tex = QImage(QStringLiteral(":/veve/frost.png")).convertToFormat(QImage::Format_RGB32);
    return tex;
}

std::vector<QPoint> frost(WorkCanvas& canvas, const IntRect& r, int repeats, int block,
                          double frameLineMm, Random& random)
{
    std::vector<QPoint> offsets;
    QImage& img = canvas.mutableImage();
    const QRect ink = canvas.dirtyRegion();
    for (int rep = 0; rep < repeats; ++rep) {
        const int dx = random.next(30);
        const int dy = random.next(30);
        offsets.emplace_back(dx, dy);
        const int nx = (r.right - r.left) / kTile;
        const int ny = (r.bottom - r.top) / kTile;
        if (nx < 0 || ink.isEmpty())
            continue;
        const int s = rnd(static_cast<long double>(kTile) / block);
        const int k = rnd(static_cast<long double>(frameLineMm) * 10);
        const TileMask& mask = tileMask(s);
        for (int i = 0; i <= nx; ++i) {
            for (int j = 0; j <= ny; ++j)
                orTile(img, ink, r.left + dx - 30 - k + kTile * i, r.top + dy - 30 - k + kTile * j, mask);
        }
    }
    return offsets;
}

} // namespace veve
