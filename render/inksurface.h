#pragma once

#include "render/pixelmath.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRectF>
#include <QTransform>

namespace veve {

/// A stroke as the design gives it, before rounding to whole work pixels: the outline's box
/// (or its line) and the pen, in work-pixel coordinates where pixel (x, y) covers
/// [x, x + 1) x [y, y + 1), so that the canvas centre is the point (1455, 1455). The stroke is
/// centred on the outline.
struct ExactStroke {
    QRectF box;
    qreal width = 0;
};
struct ExactLine {
    QLineF line;
    qreal width = 0;
};

/// What the render pass draws on: the exact raster work canvas, or a recorder of the same
/// shapes for vector outputs. One drawing sequence feeds both, so a layout rule moves both.
/// Coordinates are work pixels; pixel (x, y) covers [x, x + 1) x [y, y + 1), and outlines run
/// through pixel centres.
///
/// Every shape that the design measures comes twice: rounded to work pixels, which the raster
/// draws, and unrounded (the exact arguments), which the vector outputs draw, so that they
/// lie at the design's millimetres and not at the raster's snapped pixels. Glyphs have only
/// the raster's positions: their layout is the pass's.
class InkSurface {
public:
    virtual ~InkSurface() = default;

    /// Outline strokes. A width of 0 draws one pixel wide; wide lines have round ends and
    /// joins. Boxes are right/bottom exclusive; the stroke is centred on the outline through
    /// the box's edge pixels.
    virtual void strokeRect(const IntRect& box, int width, QColor colour,
                            const ExactStroke& exact) = 0;
    virtual void strokeEllipse(const IntRect& box, int width, QColor colour,
                               const ExactStroke& exact) = 0;
    /// A straight stroke from pixel a to pixel b.
    virtual void strokeLine(QPoint a, QPoint b, int width, QColor colour,
                            const ExactLine& exact) = 0;
    /// Fills a path given in work pixels.
    virtual void fillPath(const QPainterPath& path, QColor colour) = 0;
    /// A glyph: its outline at the reference size under a transform into work pixels.
    virtual void fillGlyph(const QPainterPath& outline, const QTransform& t, QColor colour)
    {
        fillPath(t.map(outline), colour);
    }
    /// Fills a polygon through the given pixels with a one-pixel outline, combined by AND
    /// with what is under it; exactly, the polygon through the exact corners.
    virtual void maskPolygon(const QPolygon& corners, QColor colour, const QPolygonF& exact) = 0;
    /// The picture stretched opaquely onto the box, scaled by nearest pixel.
    virtual void drawPicture(const IntRect& box, const QImage& picture, const QRectF& exact) = 0;
    /// Takes away what has been drawn inside the box (x1 <= x < x2, y1 <= y < y2): the raster
    /// canvas paints the background there.
    virtual void eraseRect(const IntRect& box, QColor background, const QRectF& exact) = 0;
};

/// The shapes both surfaces draw, so raster and vector strokes lie on the same lines.
namespace inkshape {

/// The outline through the edge pixels' centres of a right/bottom exclusive box.
QRectF centreLineBox(const IntRect& box);
/// A pixel's centre.
inline QPointF centre(QPoint p)
{
    return {p.x() + 0.5, p.y() + 0.5};
}
/// A picture as both surfaces draw it: opaque, transparent parts white. Opaque RGB32
/// pictures pass unchanged.
QImage opaque(const QImage& picture);
/// The pen of every outline stroke: at least one pixel, round ends and joins.
QPen strokePen(int width, QColor colour);

} // namespace inkshape

} // namespace veve
