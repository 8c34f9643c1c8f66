// The seal as an SVG document, written by hand: Qt's SVG generator keeps no glyph once for
// reuse and has neither masks nor clipping.

#include "formats/vectorexport.h"

#include "formats/exporter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>

namespace veve {

namespace {

QByteArray num(qreal v, int decimals = 2)
{
    return decimal(v, decimals);
}

QByteArray point(qreal x, qreal y)
{
    return num(x) + ' ' + num(y);
}

QByteArray pathData(const QPainterPath& path)
{
    QByteArray d;
    QPointF start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            d += 'M' + point(e.x, e.y);
            start = e;
        } else if (e.isLineTo()) {
            d += (QPointF(e) == start ? QByteArray("Z") : 'L' + point(e.x, e.y));
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += 'C' + point(e.x, e.y) + ' ' + point(c2.x, c2.y) + ' ' + point(end.x, end.y);
            i += 2;
        }
    }
    return d;
}

QByteArray colour(QColor c)
{
    return c.name(QColor::HexRgb).toLatin1();
}

QByteArray pngData(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(9);
    writer.write(image);
    return "data:image/png;base64," + bytes.toBase64();
}

// Pixels stay pixels: no smoothing when a picture is stretched.
QByteArray imageElement(const QRectF& box, const QImage& image)
{
    return "<image x=\"" + num(box.x()) + "\" y=\"" + num(box.y()) + "\" width=\"" +
           num(box.width()) + "\" height=\"" + num(box.height()) +
           "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" "
           "style=\"image-rendering:pixelated\" xlink:href=\"" +
           pngData(image) + "\"/>\n";
}

QByteArray matrix(const QTransform& t)
{
    const auto n = [](qreal v) { return num(v, 6); };
    return "matrix(" + n(t.m11()) + ' ' + n(t.m12()) + ' ' + n(t.m21()) + ' ' + n(t.m22()) + ' ' +
           n(t.dx()) + ' ' + n(t.dy()) + ')';
}

QByteArray itemElement(const VectorItem& item)
{
    switch (item.kind) {
    case VectorItem::Kind::Fill:
        return "<path fill=\"" + colour(item.colour) + '"' +
               (item.path.fillRule() == Qt::OddEvenFill ? " fill-rule=\"evenodd\"" : "") + " d=\"" +
               pathData(item.path) + "\"/>\n";
    case VectorItem::Kind::Stroke:
        return "<path fill=\"none\" stroke=\"" + colour(item.colour) + "\" stroke-width=\"" +
               num(item.penWidth) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"" +
               pathData(item.path) + "\"/>\n";
    case VectorItem::Kind::Glyph:
        return "<use xlink:href=\"#g" + QByteArray::number(item.glyph) + "\" fill=\"" +
               colour(item.colour) + "\" transform=\"" + matrix(item.transform) + "\"/>\n";
    case VectorItem::Kind::Picture:
        return imageElement(item.place, item.picture);
    }
    return {};
}

// The frosting's mask. One larger than the canvas goes in one-bit strips: XML readers such
// as libxml2 take no attribute over ten megabytes, and a seal of 150 mm would give 40. The
// strips overlap, so that no seam shows where two meet at any usual scale.
QByteArray maskImages(const QRect& area, const QImage& mask)
{
    if (QRect(0, 0, CanvasSize, CanvasSize).contains(area))
        return imageElement(QRectF(area), mask);
    constexpr int StripPixels = 16 << 20; // 2 MB at a bit a pixel
    constexpr int Overlap = 64;
    const int rows = std::max(2 * Overlap, StripPixels / area.width());
    QByteArray images;
    for (int top = 0; top < area.height(); top += rows) {
        const int height = std::min(rows + Overlap, area.height() - top);
        const QImage strip = mask.copy(0, top, area.width(), height)
                                 .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        images += imageElement(QRectF(area.x(), area.y() + top, area.width(), height), strip);
    }
    return images;
}

QByteArray definitions(const VectorSeal& seal, bool clip)
{
    QByteArray defs;
    if (clip) {
        const QRect a = seal.drawingArea();
        defs += "<clipPath id=\"canvas\"><rect x=\"" + QByteArray::number(a.x()) + "\" y=\"" +
                QByteArray::number(a.y()) + "\" width=\"" + QByteArray::number(a.width()) +
                "\" height=\"" + QByteArray::number(a.height()) + "\"/></clipPath>\n";
    }
    const auto& glyphs = seal.glyphOutlines();
    for (size_t i = 0; i < glyphs.size(); ++i)
        defs += "<path id=\"g" + QByteArray::number(qulonglong(i)) + "\" d=\"" +
                pathData(glyphs[i]) + "\"/>\n";
    if (!seal.frostMask().isNull()) {
        const QRect a = seal.frostArea();
        defs += "<mask id=\"frost\" maskUnits=\"userSpaceOnUse\" x=\"" + num(a.x()) + "\" y=\"" +
                num(a.y()) + "\" width=\"" + num(a.width()) + "\" height=\"" + num(a.height()) +
                "\">\n" + maskImages(a, seal.frostMask()) + "</mask>\n";
    }
    return defs.isEmpty() ? defs : "<defs>\n" + defs + "</defs>\n";
}

// The seal's shapes in its work pixels, cut at the drawing area and frosted as the raster
// pass is.
QByteArray sealGroup(const VectorSeal& seal, bool clip)
{
    QByteArray g = "<g";
    if (clip)
        g += " clip-path=\"url(#canvas)\"";
    if (!seal.frostMask().isNull())
        g += " mask=\"url(#frost)\"";
    g += ">\n";
    for (const VectorItem& item : seal.items())
        g += itemElement(item);
    return g + "</g>\n";
}

QByteArray shapeElement(const PageShape& shape)
{
    return "<path fill=\"" + colour(shape.colour) + "\" d=\"" + pathData(shape.path) + "\"/>\n";
}

} // namespace

QByteArray svgDocument(const VectorSeal& seal)
{
    const IntRect r = seal.outputRect();
    const QSizeF mm = seal.sizeMm();
    // The size to a ten-thousandth of a millimetre: readers scale the view box to it.
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
                     num(mm.width(), 4) + "mm\" height=\"" + num(mm.height(), 4) +
                     "mm\" viewBox=\"" + QByteArray::number(r.left) + ' ' +
                     QByteArray::number(r.top) + ' ' + QByteArray::number(r.width()) + ' ' +
                     QByteArray::number(r.height()) + "\">\n<title>veve</title>\n";
    // No cut: the view box is the output rectangle, which the drawing area holds.
    svg += definitions(seal, false);
    svg += sealGroup(seal, false);
    svg += "</svg>\n";
    return svg;
}

QByteArray svgDocument(const VectorSeal& seal, const SealPage& page)
{
    const QSizeF mm = page.sizeMm;
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
                     num(mm.width()) + "mm\" height=\"" + num(mm.height()) + "mm\" viewBox=\"0 0 " +
                     num(mm.width()) + ' ' + num(mm.height()) + "\">\n<title>veve</title>\n";
    // The cut is always written: a page shows what lies beyond the seal's own box.
    svg += definitions(seal, true);
    for (const PageShape& shape : page.under)
        svg += shapeElement(shape);
    svg += "<g transform=\"" + matrix(page.placement) + "\">\n" + sealGroup(seal, true) + "</g>\n";
    for (const PageShape& shape : page.over)
        svg += shapeElement(shape);
    svg += "</svg>\n";
    return svg;
}

Expected<void> writeSvg(const VectorSeal& seal, const QString& path)
{
    return writeWholeFile(svgDocument(seal), path);
}

} // namespace veve
