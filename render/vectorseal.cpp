#include "render/vectorseal.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace veve {

using namespace inkshape;

void VectorSeal::addStroke(const QPainterPath& path, qreal width, QColor colour)
{
    VectorItem item;
    item.kind = VectorItem::Kind::Stroke;
    item.path = path;
    // As thin as the raster's thinnest line at least: a design's hairline still shows.
    item.penWidth = std::max<qreal>(width, 1);
    item.colour = colour;
    items_.push_back(std::move(item));
}

void VectorSeal::strokeRect(const IntRect&, int, QColor colour, const ExactStroke& exact)
{
    QPainterPath path;
    path.addRect(exact.box);
    addStroke(path, exact.width, colour);
}

void VectorSeal::strokeEllipse(const IntRect&, int, QColor colour, const ExactStroke& exact)
{
    QPainterPath path;
    path.addEllipse(exact.box);
    addStroke(path, exact.width, colour);
}

void VectorSeal::strokeLine(QPoint, QPoint, int, QColor colour, const ExactLine& exact)
{
    QPainterPath path(exact.line.p1());
    path.lineTo(exact.line.p2());
    addStroke(path, exact.width, colour);
}

void VectorSeal::fillPath(const QPainterPath& path, QColor colour)
{
    if (path.isEmpty())
        return;
    VectorItem item;
    item.path = path;
    item.colour = colour;
    items_.push_back(std::move(item));
}

void VectorSeal::fillGlyph(const QPainterPath& outline, const QTransform& t, QColor colour)
{
    if (outline.isEmpty())
        return;
    auto found = std::find(glyphs_.begin(), glyphs_.end(), outline);
    if (found == glyphs_.end())
        found = glyphs_.insert(glyphs_.end(), outline);
    VectorItem item;
    item.kind = VectorItem::Kind::Glyph;
    item.glyph = static_cast<int>(found - glyphs_.begin());
    item.transform = t;
    item.colour = colour;
    items_.push_back(std::move(item));
}

void VectorSeal::maskPolygon(const QPolygon&, QColor colour, const QPolygonF& exact)
{
    // Over paper AND gives the colour, over the same ink the ink: a plain fill. The raster's
    // one-pixel outline only makes up for its corners lying on pixel centres.
    QPolygonF closed = exact;
    if (!closed.isEmpty())
        closed << closed.first();
    QPainterPath path;
    path.addPolygon(closed);
    path.setFillRule(Qt::OddEvenFill);
    fillPath(path, colour);
}

void VectorSeal::drawPicture(const IntRect& box, const QImage& picture, const QRectF& exact)
{
    if (box.width() <= 0 || box.height() <= 0 || picture.isNull())
        return;
    VectorItem item;
    item.kind = VectorItem::Kind::Picture;
    item.box = box;
    item.place = exact;
    item.picture = opaque(picture);
    items_.push_back(std::move(item));
}

void VectorSeal::eraseRect(const IntRect&, QColor, const QRectF& exact)
{
    if (exact.isEmpty())
        return;
    QPainterPath cut;
    cut.addRect(exact);
    for (VectorItem& item : items_) {
        if (item.kind == VectorItem::Kind::Picture) {
            continue; // nothing draws a picture before the cut
        }
        const QPainterPath shape = filledPath(item);
        if (!shape.intersects(cut))
            continue;
        item.path = shape.subtracted(cut);
        item.kind = VectorItem::Kind::Fill;
        item.glyph = -1;
    }
}

QPainterPath VectorSeal::filledPath(const VectorItem& item) const
{
    switch (item.kind) {
    case VectorItem::Kind::Fill:
        return item.path;
    case VectorItem::Kind::Stroke: {
        QPainterPathStroker stroker;
        stroker.setWidth(item.penWidth);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        return stroker.createStroke(item.path).simplified();
    }
    case VectorItem::Kind::Glyph:
        return item.transform.map(glyphs_[static_cast<size_t>(item.glyph)]);
    case VectorItem::Kind::Picture:
        break;
    }
    QPainterPath box;
    box.addRect(item.place);
    return box;
}

QRectF VectorItem::placed(const QRectF& part) const
{
    // The raster's box mapped onto the exact one, each axis on its own.
    const qreal sx = box.width() > 0 ? place.width() / box.width() : 0;
    const qreal sy = box.height() > 0 ? place.height() / box.height() : 0;
    return {place.left() + (part.left() - box.left) * sx, place.top() + (part.top() - box.top) * sy,
            part.width() * sx, part.height() * sy};
}

void VectorSeal::recolour(QColor ink, QColor paper)
{
    for (VectorItem& item : items_) {
        item.colour = ink;
        if (item.kind != VectorItem::Kind::Picture)
            continue;
        QImage two(item.picture.size(), QImage::Format_RGB32);
        for (int y = 0; y < two.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(two.scanLine(y));
            for (int x = 0; x < two.width(); ++x)
                out[x] = qGray(item.picture.pixel(x, y)) < 128 ? ink.rgb() : paper.rgb();
        }
        item.picture = two;
    }
}

void VectorSeal::setFrostMask(const QRect& area, const QImage& mask)
{
    frostArea_ = area;
    frostMask_ = mask;
}

void VectorSeal::setDocument(const IntRect& outputRect, double mmPerWorkPixel)
{
    outputRect_ = outputRect;
    mmPerWorkPixel_ = mmPerWorkPixel;
}

QSizeF VectorSeal::sizeMm() const
{
    return {outputRect_.width() * mmPerWorkPixel_, outputRect_.height() * mmPerWorkPixel_};
}

QRect VectorSeal::drawingArea() const
{
    // What lies beyond the output rectangle stays cut at the canvas, as it always was.
    const QRect canvas(0, 0, CanvasSize, CanvasSize);
    if (onCanvas(outputRect_))
        return canvas;
    return canvas.united(
        QRect(outputRect_.left, outputRect_.top, outputRect_.width(), outputRect_.height()));
}

} // namespace veve
