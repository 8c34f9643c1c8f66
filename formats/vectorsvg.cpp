// The seal as an SVG document, written by hand: Qt's SVG generator keeps no glyph once for
// reuse and has neither masks nor clipping.

#include "formats/vectorexport.h"

#include "formats/exporter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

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
        return imageElement(
            QRectF(item.box.left, item.box.top, item.box.width(), item.box.height()), item.picture);
    }
    return {};
}

QByteArray definitions(const VectorSeal& seal, bool clip)
{
    QByteArray defs;
    if (clip) {
        defs += "<clipPath id=\"canvas\"><rect x=\"0\" y=\"0\" width=\"" +
                QByteArray::number(CanvasSize) + "\" height=\"" + QByteArray::number(CanvasSize) +
                "\"/></clipPath>\n";
    }
    const auto& glyphs = seal.glyphOutlines();
    for (size_t i = 0; i < glyphs.size(); ++i)
        defs += "<path id=\"g" + QByteArray::number(qulonglong(i)) + "\" d=\"" +
                pathData(glyphs[i]) + "\"/>\n";
    if (!seal.frostMask().isNull()) {
        const QRect a = seal.frostArea();
        defs += "<mask id=\"frost\" maskUnits=\"userSpaceOnUse\" x=\"" + num(a.x()) + "\" y=\"" +
                num(a.y()) + "\" width=\"" + num(a.width()) + "\" height=\"" + num(a.height()) +
                "\">\n" + imageElement(QRectF(a), seal.frostMask()) + "</mask>\n";
    }
    return defs.isEmpty() ? defs : "<defs>\n" + defs + "</defs>\n";
}

// The seal's shapes in its work pixels, cut at the canvas and frosted as the raster pass is.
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
    // The drawing is cut at the work canvas's edges, as the raster pass cuts it.
    const bool clip = r.left < 0 || r.top < 0 || r.right > CanvasSize || r.bottom > CanvasSize;
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
                     num(mm.width()) + "mm\" height=\"" + num(mm.height()) + "mm\" viewBox=\"" +
                     QByteArray::number(r.left) + ' ' + QByteArray::number(r.top) + ' ' +
                     QByteArray::number(r.width()) + ' ' + QByteArray::number(r.height()) +
                     "\">\n<title>veve</title>\n";
    svg += definitions(seal, clip);
    svg += sealGroup(seal, clip);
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
    // The canvas cut is always written: a page's seal may lie anywhere on the canvas.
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
