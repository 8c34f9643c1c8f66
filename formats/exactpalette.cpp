#include "formats/exactpalette.h"

#include <algorithm>

namespace veve {

namespace {

constexpr QRgb Opaque = 0xFF000000u;

} // namespace

std::optional<ExactPalette> exactPalette(const QImage& picture, QRgb transparent, int maxColours)
{
    if (picture.hasAlphaChannel()) // smooth edges carry their own transparency
        return std::nullopt;
    const QImage rgb = picture.format() == QImage::Format_RGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    const int limit = std::clamp(maxColours, 1, 256);
    const QRgb key = transparent | Opaque;
    ExactPalette out;
    out.indices.resize(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
    std::uint8_t* to = out.indices.data();
    // Runs of one colour are the rule, so the last colour is checked before the table.
    QRgb last = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    const int w = rgb.width();
    const int h = rgb.height();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x] | Opaque;
            if (!haveLast || c != last) {
                const auto found = std::find(out.colours.begin(), out.colours.end(), c);
                if (found == out.colours.end()) {
                    if (static_cast<int>(out.colours.size()) == limit)
                        return std::nullopt;
                    if (c == key)
                        out.transparentIndex = static_cast<int>(out.colours.size());
                    out.colours.push_back(c);
                }
                last = c;
                lastIndex = static_cast<std::uint8_t>(
                    std::find(out.colours.begin(), out.colours.end(), c) - out.colours.begin());
                haveLast = true;
            }
            *to++ = lastIndex;
        }
    }
    return out;
}

QImage palettePicture(const ExactPalette& palette, const QImage& source)
{
    const int w = source.width();
    const int h = source.height();
    const bool oneBit = palette.colours.size() <= 2;
    QImage out(w, h, oneBit ? QImage::Format_Mono : QImage::Format_Indexed8);
    QList<QRgb> table(palette.colours.begin(), palette.colours.end());
    if (palette.transparentIndex >= 0)
        table[palette.transparentIndex] = 0; // transparent black, as the RGBA pictures have it
    if (oneBit && table.size() < 2)
        table.append(Opaque); // Qt's one-bit pictures have two entries
    out.setColorTable(table);
    out.setDotsPerMeterX(source.dotsPerMeterX());
    out.setDotsPerMeterY(source.dotsPerMeterY());
    const std::uint8_t* from = palette.indices.data();
    for (int y = 0; y < h; ++y, from += w) {
        uchar* line = out.scanLine(y);
        if (!oneBit) {
            std::copy_n(from, w, line);
            continue;
        }
        for (int x = 0; x < w; x += 8) { // the leftmost pixel in the highest bit
            uchar bits = 0;
            for (int k = 0; k < 8; ++k)
                bits = static_cast<uchar>(bits << 1 | (x + k < w ? from[x + k] : 0));
            line[x >> 3] = bits;
        }
    }
    return out;
}

} // namespace veve
