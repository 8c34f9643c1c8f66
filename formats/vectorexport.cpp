#include "formats/vectorexport.h"

#include "formats/exporter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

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

QImage renderAtDpi(const VectorSeal& seal, double dpi, const BandProgress& progress)
{
    const QSize size = sizeAtDpi(seal, dpi);
    const IntRect r = seal.outputRect();
    if (size.isEmpty() || r.width() <= 0 || r.height() <= 0 || size.width() > MaxExportSide ||
        size.height() > MaxExportSide)
        return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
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
            return {};
    }
    return out;
}

} // namespace veve
