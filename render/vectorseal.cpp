#include "render/vectorseal.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace veve {

using namespace inkshape;

void VectorSeal::addStroke(const QPainterPath& path, int width, QColor colour)
{
    VectorItem item;
    item.kind = VectorItem::Kind::Stroke;
    item.path = path;
    item.penWidth = strokePen(width, colour).widthF();
    item.colour = colour;
    items_.push_back(std::move(item));
}

void VectorSeal::strokeRect(const IntRect& box, int width, QColor colour)
{
    QPainterPath path;
    path.addRect(centreLineBox(box));
    addStroke(path, width, colour);
}

void VectorSeal::strokeEllipse(const IntRect& box, int width, QColor colour)
{
    QPainterPath path;
    path.addEllipse(centreLineBox(box));
    addStroke(path, width, colour);
}

void VectorSeal::strokeLine(QPoint a, QPoint b, int width, QColor colour)
{
    QPainterPath path(centre(a));
    path.lineTo(centre(b));
    addStroke(path, width, colour);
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

void VectorSeal::maskPolygon(const QPolygon& corners, QColor colour)
{
    // Over paper AND gives the colour, over the same ink the ink: a plain fill with its
    // one-pixel outline.
    QPolygonF centres;
    for (const QPoint& c : corners)
        centres << centre(c);
    centres << centres.first();
    QPainterPath path;
    path.addPolygon(centres);
    path.setFillRule(Qt::OddEvenFill);
    fillPath(path, colour);
    addStroke(path, 1, colour);
}

void VectorSeal::drawPicture(const IntRect& box, const QImage& picture)
{
    if (box.width() <= 0 || box.height() <= 0 || picture.isNull())
        return;
    VectorItem item;
    item.kind = VectorItem::Kind::Picture;
    item.box = box;
    item.picture = opaque(picture);
    items_.push_back(std::move(item));
}

void VectorSeal::eraseRect(const IntRect& box, QColor)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    QPainterPath cut;
    cut.addRect(QRectF(box.left, box.top, box.width(), box.height()));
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
    box.addRect(QRectF(item.box.left, item.box.top, item.box.width(), item.box.height()));
    return box;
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
