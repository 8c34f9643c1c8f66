#include "formats/vectorexport.h"

#include "formats/exporter.h"
#include "render/largepicture.h"

#include <QPainter>

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace veve {

namespace {

void paintItem(QPainter& p, const VectorSeal& seal, const VectorItem& item)
{
    switch (item.kind) {
    case VectorItem::Kind::Fill:
        p.fillPath(item.path, item.colour);
        break;
    case VectorItem::Kind::Stroke:
        p.strokePath(item.path,
                     QPen(item.colour, item.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        break;
    case VectorItem::Kind::Glyph:
        p.fillPath(item.transform.map(seal.glyphOutlines()[static_cast<size_t>(item.glyph)]),
                   item.colour);
        break;
    case VectorItem::Kind::Picture:
        // Pixels stay pixels, as on the canvas.
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(item.place, item.picture);
        p.restore();
        break;
    }
}

// The frosting's cleared cells take the ink away again.
void applyFrost(QPainter& p, const VectorSeal& seal)
{
    const QImage& mask = seal.frostMask();
    QImage alpha(mask.size(), QImage::Format_Alpha8);
    for (int y = 0; y < mask.height(); ++y)
        std::copy_n(mask.constScanLine(y), mask.width(), alpha.scanLine(y));
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRectF(seal.frostArea()), alpha);
    p.restore();
}

} // namespace

QByteArray decimal(qreal v, int decimals)
{
    QByteArray s = QByteArray::number(v, 'f', decimals);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s == "-0" ? QByteArray("0") : s;
}

QSize sizeAtDpi(const VectorSeal& seal, double dpi)
{
    const QSizeF mm = seal.sizeMm();
    return {qRound(mm.width() * dpi / 25.4), qRound(mm.height() * dpi / 25.4)};
}

namespace {

// Draws the shapes onto a cleared picture of sizeAtDpi, in bands when someone waits; false
// when the progress asked to stop.
bool paintAtDpi(QImage& out, const VectorSeal& seal, double dpi, const BandProgress& progress)
{
    const QSize size = out.size();
    const IntRect r = seal.outputRect();
    out.setDotsPerMeterX(qRound(dpi / 0.0254));
    out.setDotsPerMeterY(qRound(dpi / 0.0254));
    // Bands of a few million pixels when someone waits: a stop is never far away.
    const int rows = progress ? std::max(64, BandPixels / size.width()) : size.height();
    for (int top = 0; top < size.height(); top += rows) {
        QPainter p(&out);
        if (rows < size.height())
            p.setClipRect(QRect(0, top, size.width(), rows));
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(qreal(size.width()) / r.width(), qreal(size.height()) / r.height());
        p.translate(-r.left, -r.top);
        p.setClipRect(seal.drawingArea(),
                      rows < size.height() ? Qt::IntersectClip : Qt::ReplaceClip);
        for (const VectorItem& item : seal.items())
            paintItem(p, seal, item);
        if (!seal.frostMask().isNull())
            applyFrost(p, seal);
        p.end();
        if (progress && !progress(std::min(top + rows, size.height()), size.height()))
            return false;
    }
    return true;
}

QSize drawableSize(const VectorSeal& seal, double dpi)
{
    const QSize size = sizeAtDpi(seal, dpi);
    const IntRect r = seal.outputRect();
    if (size.isEmpty() || r.width() <= 0 || r.height() <= 0 || size.width() > MaxExportSide ||
        size.height() > MaxExportSide)
        return {};
    return size;
}

} // namespace

QImage renderAtDpi(const VectorSeal& seal, double dpi, const BandProgress& progress)
{
    const QSize size = drawableSize(seal, dpi);
    if (size.isEmpty())
        return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    if (!paintAtDpi(out, seal, dpi, progress))
        return {};
    return out;
}

std::optional<QColor> singleInk(const VectorSeal& seal)
{
    std::optional<QColor> ink;
    for (const VectorItem& item : seal.items()) {
        if (item.kind == VectorItem::Kind::Picture || item.colour.alpha() != 255 ||
            (ink && item.colour.rgb() != ink->rgb()))
            return std::nullopt;
        ink = item.colour;
    }
    return ink;
}

QImage renderCoverageAtDpi(const VectorSeal& seal, double dpi, const BandProgress& progress)
{
    const std::optional<QColor> ink = singleInk(seal);
    const QSize size = drawableSize(seal, dpi);
    if (!ink || size.isEmpty())
        return {};
    // Qt's raster engine has its fast paths for premultiplied colour; an 8-bit alpha target
    // goes through generic ones that take twice as long as drawing and taking the alpha out.
    auto drawn = std::make_unique<QImage>(largePicture(size, QImage::Format_ARGB32_Premultiplied));
    if (drawn->isNull())
        return {};
    drawn->fill(Qt::transparent);
    if (!paintAtDpi(*drawn, seal, dpi, progress))
        return {};
    // The alpha is taken out in place: row y of bytes starts no later than row y of pixels,
    // and each pixel is read before its byte is written. The coverage keeps the drawing's
    // memory alive.
    const qsizetype bytesPerLine = (size.width() + 3) / 4 * 4;
    uchar* bytes = drawn->bits();
    for (int y = 0; y < size.height(); ++y) {
        const uchar* row = drawn->constScanLine(y);
        uchar* to = bytes + y * bytesPerLine;
        for (int x = 0; x < size.width(); ++x) {
            QRgb pixel;
            std::memcpy(&pixel, row + 4 * x, sizeof pixel);
            to[x] = uchar(qAlpha(pixel));
        }
    }
    const int dpmX = drawn->dotsPerMeterX();
    const int dpmY = drawn->dotsPerMeterY();
    QImage coverage(
        bytes, size.width(), size.height(), bytesPerLine, QImage::Format_Indexed8,
        [](void* held) { delete static_cast<QImage*>(held); }, drawn.get());
    if (coverage.isNull())
        return {};
    drawn.release(); // the coverage holds it now
    coverage.setDotsPerMeterX(dpmX);
    coverage.setDotsPerMeterY(dpmY);
    // The coverage is the palette index: entry a is the ink at alpha a.
    QList<QRgb> table(256);
    for (int a = 0; a < 256; ++a)
        table[a] = qRgba(ink->red(), ink->green(), ink->blue(), a);
    coverage.setColorTable(table);
    return coverage;
}

} // namespace veve
