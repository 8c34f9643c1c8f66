#include "formats/exactpalette.h"

#include "render/largepicture.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veve {

namespace {

constexpr QRgb Opaque = 0xFF000000u;

// Where the run of colour c that goes on at x ends. Seal pictures are long runs of paper and
// ink, so the pixels are compared sixteen at a time until one differs.
int runEnd(const QRgb* row, int x, int w, QRgb c)
{
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(int(Opaque));
    const __m128i colour = _mm_set1_epi32(int(c));
    const auto same = [&](const QRgb* p) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_cmpeq_epi32(_mm_or_si128(pixels, opaque), colour);
    };
    for (; x + 16 <= w; x += 16) {
        const QRgb* p = row + x;
        const __m128i all = _mm_and_si128(_mm_and_si128(same(p), same(p + 4)),
                                          _mm_and_si128(same(p + 8), same(p + 12)));
        if (_mm_movemask_epi8(all) != 0xFFFF)
            break;
    }
#endif
    while (x < w && (row[x] | Opaque) == c)
        ++x;
    return x;
}

// Calls runOf(y, x1, x2, colour) for every run of one colour, row after row, the alpha byte
// ignored (the pictures are RGB32).
template <typename Run> void forEachRun(const QImage& rgb, Run&& runOf)
{
    const int w = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w;) {
            const QRgb c = row[x] | Opaque;
            const int end = runEnd(row, x + 1, w, c);
            if (!runOf(y, x, end, c))
                return;
            x = end;
        }
    }
}

struct Colours {
    std::vector<QRgb> colours; // in order of first appearance
    int transparentIndex = -1;

    int indexOf(QRgb c) const
    {
        return int(std::find(colours.begin(), colours.end(), c) - colours.begin());
    }
    // The entry of c, made when new (the transparent key's remembered); -1 when the palette
    // already holds `limit` colours.
    int entryOf(QRgb c, QRgb key, int limit)
    {
        const int index = indexOf(c);
        if (index < int(colours.size()))
            return index;
        if (index == limit)
            return -1;
        if (c == key)
            transparentIndex = index;
        colours.push_back(c);
        return index;
    }
};

QImage asRgb32(const QImage& picture)
{
    return picture.format() == QImage::Format_RGB32 ? picture
                                                    : picture.convertToFormat(QImage::Format_RGB32);
}

// The colours of the picture in order of first appearance; none past the limit.
std::optional<Colours> coloursOf(const QImage& rgb, QRgb transparent, int maxColours)
{
    const int limit = std::clamp(maxColours, 1, 256);
    const QRgb key = transparent | Opaque;
    Colours out;
    bool tooMany = false;
    QRgb last = 0;
    forEachRun(rgb, [&](int, int, int, QRgb c) {
        if (!out.colours.empty() && c == last)
            return true;
        last = c;
        tooMany = out.entryOf(c, key, limit) < 0;
        return !tooMany;
    });
    if (tooMany)
        return std::nullopt;
    return out;
}

// Writes every pixel's palette entry into the byte rows that rowAt(y) gives.
template <typename RowAt> void writeEntries(const QImage& rgb, const Colours& found, RowAt&& rowAt)
{
    QRgb last = 0;
    std::uint8_t index = 0;
    forEachRun(rgb, [&](int y, int x1, int x2, QRgb c) {
        if (c != last) {
            index = std::uint8_t(found.indexOf(c));
            last = c;
        }
        std::memset(rowAt(y) + x1, index, size_t(x2 - x1));
        return true;
    });
}

// Sets bits x1 <= x < x2 of a one-bit row, the leftmost pixel in the highest bit.
void setBits(uchar* line, int x1, int x2)
{
    for (; x1 < x2 && (x1 & 7) != 0; ++x1)
        line[x1 >> 3] |= uchar(0x80 >> (x1 & 7));
    const int wholeEnd = x2 & ~7;
    if (x1 < wholeEnd) {
        std::memset(line + (x1 >> 3), 0xFF, size_t((wholeEnd - x1) >> 3));
        x1 = wholeEnd;
    }
    for (; x1 < x2; ++x1)
        line[x1 >> 3] |= uchar(0x80 >> (x1 & 7));
}

} // namespace

std::optional<ExactPalette> exactPalette(const QImage& picture, QRgb transparent, int maxColours)
{
    if (picture.hasAlphaChannel()) // smooth edges carry their own transparency
        return std::nullopt;
    const QImage rgb = asRgb32(picture);
    std::optional<Colours> found = coloursOf(rgb, transparent, maxColours);
    if (!found)
        return std::nullopt;
    ExactPalette out;
    out.indices.resize(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
    const size_t w = static_cast<size_t>(rgb.width());
    writeEntries(rgb, *found, [&](int y) { return out.indices.data() + size_t(y) * w; });
    out.colours = std::move(found->colours);
    out.transparentIndex = found->transparentIndex;
    return out;
}

namespace {

QImage withTable(QImage out, const Colours& found, const QImage& source)
{
    QList<QRgb> table(found.colours.begin(), found.colours.end());
    if (found.transparentIndex >= 0)
        table[found.transparentIndex] = 0; // transparent black, as the RGBA pictures have it
    if (out.format() == QImage::Format_Mono && table.size() < 2)
        table.append(Opaque); // Qt's one-bit pictures have two entries
    out.setColorTable(table);
    out.setDotsPerMeterX(source.dotsPerMeterX());
    out.setDotsPerMeterY(source.dotsPerMeterY());
    return out;
}

// Most seals are ink on paper: one pass writes the bits while it finds the colours, and
// gives up at a third colour.
std::optional<QImage> twoColours(const QImage& rgb, QRgb transparent)
{
    QImage out = largePicture(rgb.size(), QImage::Format_Mono, ScratchHugePagesFrom);
    if (out.isNull())
        return std::nullopt;
    out.fill(0);
    const QRgb key = transparent | Opaque;
    Colours found;
    bool more = false;
    forEachRun(rgb, [&](int y, int x1, int x2, QRgb c) {
        const int index = found.entryOf(c, key, 2);
        more = index < 0;
        if (index == 1)
            setBits(out.scanLine(y), x1, x2);
        return !more;
    });
    if (more)
        return std::nullopt;
    return withTable(std::move(out), found, rgb);
}

} // namespace

std::optional<QImage> palettePicture(const QImage& picture, QRgb transparent)
{
    if (picture.hasAlphaChannel())
        return std::nullopt;
    const QImage rgb = asRgb32(picture);
    if (std::optional<QImage> mono = twoColours(rgb, transparent))
        return mono;
    const std::optional<Colours> found = coloursOf(rgb, transparent, 256);
    if (!found)
        return std::nullopt;
    QImage out = largePicture(rgb.size(), QImage::Format_Indexed8, ScratchHugePagesFrom);
    if (out.isNull())
        return std::nullopt;
    out.fill(0); // the rows' padding too
    writeEntries(rgb, *found, [&](int y) { return out.scanLine(y); });
    return withTable(std::move(out), *found, rgb);
}

} // namespace veve
