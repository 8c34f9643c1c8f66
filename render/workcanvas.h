#pragma once

#include "render/pixelmath.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QPolygon>
#include <QRect>

namespace veve {

/// The hidden 2910 x 2910 raster every layer is drawn on. It remembers the region that
/// drawing has touched since the last clear, so a clear repaints only that region: the
/// picture is the same as after a full clear, at a fraction of the cost.
class WorkCanvas {
public:
    WorkCanvas();

    const QImage& image() const { return image_; }
    /// For passes that only take ink away (the frosting): the dirty region stays valid.
    QImage& mutableImage() { return image_; }

    /// Every pixel becomes the colour.
    void clear(QColor background);

    /// Outline strokes in the given colour. A width of 0 draws one pixel wide; wide lines
    /// have round ends and joins. Boxes are right/bottom exclusive; the stroke is centred on
    /// the outline through the box's edge pixels.
    void strokeRect(const IntRect& box, int width, QColor colour);
    void strokeEllipse(const IntRect& box, int width, QColor colour);
    /// A straight stroke from pixel a to pixel b.
    void strokeLine(QPoint a, QPoint b, int width, QColor colour);
    /// Fills a path given in canvas pixels (text outlines), without anti-aliasing, so every
    /// pixel is ink or paper.
    void fillPath(const QPainterPath& path, QColor colour);
    /// Fills a polygon through the given pixels with a one-pixel outline (see polygonPixels),
    /// combining by AND: every touched pixel becomes old AND colour.
    void maskPolygon(const QPolygon& corners, QColor colour);
    /// Copies the picture opaquely onto the box, scaled by nearest pixel; only the part of the
    /// box on the canvas is scaled, so a box far larger than the canvas costs no more.
    void drawPicture(const IntRect& box, const QImage& picture);
    /// Covers x1 <= x < x2, y1 <= y < y2 with the colour.
    void fillRect(const IntRect& box, QColor colour);

    /// The region touched since the last clear (for tests and benchmarks).
    QRect dirtyRegion() const { return dirty_; }

private:
    void touch(const QRect& r);

    QImage image_;
    QRect dirty_;
    QColor cleared_;
};

} // namespace veve
