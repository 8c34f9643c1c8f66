#include "render/frosting.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

namespace veve {

namespace {

constexpr int kTile = 291;
constexpr int kWords = (kTile + 63) / 64;

using Bits = std::array<std::uint64_t, kWords>;

// The texture corner of s x s pixels enlarged to a tile, one bit per work pixel: set where
// the texture is black, which clears the ink.
const std::vector<Bits>& tileMask(int s)
{
    // Filled once per grain even when batch workers frost side by side.
    static std::array<std::vector<Bits>, kTile + 1> cache;
    static std::array<std::once_flag, kTile + 1> filled;
    std::vector<Bits>& m = cache[s];
    std::call_once(filled[s], [&] {
        const QImage& tex = frostTexture();
        m.assign(kTile, Bits{});
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                if (qGray(tex.pixel(x * s / kTile, y * s / kTile)) < 128)
                    m[y][x >> 6] |= std::uint64_t(1) << (x & 63);
            }
        }
    });
    return m;
}

// ORs a tile row's bits into a row of the accumulator, starting at bit offset (may be < 0).
void orBits(std::uint64_t* dst, int dstWords, const Bits& src, int offset)
{
    for (int k = 0; k < kWords; ++k) {
        int p = offset + 64 * k;
        std::uint64_t w = src[k];
        if (p + 64 <= 0 || w == 0)
            continue;
        if (p < 0) {
            w >>= -p;
            p = 0;
        }
        const int wi = p >> 6;
        const int sh = p & 63;
        if (wi >= dstWords)
            break;
        dst[wi] |= w << sh;
        if (sh != 0 && wi + 1 < dstWords)
            dst[wi + 1] |= w >> (64 - sh);
    }
}

} // namespace

const QImage& frostTexture()
{
    static const QImage tex =
        QImage(QStringLiteral(":/veve/frost.png")).convertToFormat(QImage::Format_RGB32);
    return tex;
}

namespace {

// Every tile of every repetition gathered into one bit mask over the area, a row of words per
// pixel row; set bits are cleared ink. Empty when no tile falls on the area.
std::vector<std::uint64_t> gatherCells(const IntRect& r, const QRect& area,
                                       const std::vector<QPoint>& offsets, int block,
                                       double frameLineMm)
{
    const int words = (area.width() + 63) / 64;
    const int nx = (r.right - r.left) / kTile;
    const int ny = (r.bottom - r.top) / kTile;
    std::vector<std::uint64_t> acc;
    if (nx < 0 || area.isEmpty() || offsets.empty())
        return acc;
    acc.resize(static_cast<size_t>(words) * area.height());
    const int s = rnd(static_cast<long double>(kTile) / block);
    const int k = rnd(static_cast<long double>(frameLineMm) * 10);
    const std::vector<Bits>& mask = tileMask(s);
    for (const QPoint& offset : offsets) {
        for (int j = 0; j <= ny; ++j) {
            const int top = r.top + offset.y() - 30 - k + kTile * j;
            for (int ty = std::max(0, area.top() - top); ty < kTile && top + ty <= area.bottom();
                 ++ty) {
                std::uint64_t* row =
                    acc.data() + static_cast<size_t>(top + ty - area.top()) * words;
                for (int i = 0; i <= nx; ++i)
                    orBits(row, words, mask[ty],
                           r.left + offset.x() - 30 - k + kTile * i - area.left());
            }
        }
    }
    return acc;
}

} // namespace

std::vector<QPoint> frost(WorkCanvas& canvas, const IntRect& r, int repeats, int block,
                          double frameLineMm, Random& random)
{
    std::vector<QPoint> offsets;
    for (int rep = 0; rep < repeats; ++rep) {
        const int dx = random.next(30);
        const int dy = random.next(30);
        offsets.emplace_back(dx, dy);
    }
    // OR with white is idempotent, so the tiles are gathered over the inked region first and
    // laid over the canvas once; outside that region the canvas is white and the OR changes
    // nothing.
    const QRect ink = canvas.dirtyRegion();
    const std::vector<std::uint64_t> acc = gatherCells(r, ink, offsets, block, frameLineMm);
    if (acc.empty())
        return offsets;
    const int words = (ink.width() + 63) / 64;
    QImage& img = canvas.mutableImage();
    for (int y = 0; y < ink.height(); ++y) {
        const std::uint64_t* bits = acc.data() + static_cast<size_t>(y) * words;
        auto* px = reinterpret_cast<std::uint32_t*>(img.scanLine(ink.top() + y)) + ink.left();
        for (int k = 0; k < words; ++k) {
            const std::uint64_t w = bits[k];
            const int n = std::min(64, ink.width() - 64 * k);
            std::uint32_t* run = px + 64 * k;
            if (w == ~std::uint64_t(0)) { // after a few repetitions most words clear everything
                std::fill_n(run, n, 0xFFFFFFFFu);
            } else if (w != 0) {
                for (int x = 0; x < n; ++x)
                    run[x] |= 0u - static_cast<std::uint32_t>((w >> x) & 1);
            }
        }
    }
    return offsets;
}

QImage frostMask(const IntRect& r, const QRect& area, const std::vector<QPoint>& offsets, int block,
                 double frameLineMm)
{
    QImage mask(area.size(), QImage::Format_Grayscale8);
    mask.fill(255);
    const std::vector<std::uint64_t> acc = gatherCells(r, area, offsets, block, frameLineMm);
    if (acc.empty())
        return mask;
    const int words = (area.width() + 63) / 64;
    for (int y = 0; y < area.height(); ++y) {
        const std::uint64_t* bits = acc.data() + static_cast<size_t>(y) * words;
        uchar* row = mask.scanLine(y);
        for (int x = 0; x < area.width(); ++x) {
            if ((bits[x >> 6] >> (x & 63)) & 1)
                row[x] = 0;
        }
    }
    return mask;
}

} // namespace veve
