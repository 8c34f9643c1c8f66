#pragma once

#include "render/dirtytiles.h"
#include "render/inksurface.h"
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
class WorkCanvas : public InkSurface {
public:
    WorkCanvas();

    /// Pays for a white canvas's memory now: the next canvas made on any thread takes it.
    /// For a program with nothing else to do while it waits (a 34 MB first touch).
    static void prepare();

    const QImage& image() const { return image_; }
    /// For passes that only take ink away (the frosting): the dirty region stays valid.
    QImage& mutableImage() { return image_; }

    /// Every pixel becomes the colour.
    void clear(QColor background);

    void strokeRect(const IntRect& box, int width, QColor colour);
    void strokeEllipse(const IntRect& box, int width, QColor colour);
    void strokeLine(QPoint a, QPoint b, int width, QColor colour);
    /// Fills without anti-aliasing, so every pixel is ink or paper.
    void fillPath(const QPainterPath& path, QColor colour) override;
    /// As fillPath, marking only the tiles the turned glyph box reaches.
    void fillGlyph(const QPainterPath& outline, const QTransform& t, QColor colour) override;
    /// Every pixel of the polygon and its one-pixel outline (see polygonPixels) becomes old
    /// AND colour.
    void maskPolygon(const QPolygon& corners, QColor colour);
    /// Only the part of the box on the canvas is scaled, so a box far larger than the canvas
    /// costs no more.
    void drawPicture(const IntRect& box, const QImage& picture);

    // The raster draws the rounded shapes only.
    void strokeRect(const IntRect& box, int width, QColor colour, const ExactStroke&) override
    {
        strokeRect(box, width, colour);
    }
    void strokeEllipse(const IntRect& box, int width, QColor colour, const ExactStroke&) override
    {
        strokeEllipse(box, width, colour);
    }
    void strokeLine(QPoint a, QPoint b, int width, QColor colour, const ExactLine&) override
    {
        strokeLine(a, b, width, colour);
    }
    void maskPolygon(const QPolygon& corners, QColor colour, const QPolygonF&) override
    {
        maskPolygon(corners, colour);
    }
    void drawPicture(const IntRect& box, const QImage& picture, const QRectF&) override
    {
        drawPicture(box, picture);
    }
    void eraseRect(const IntRect& box, QColor background, const QRectF&) override
    {
        fillRect(box, background);
    }
    /// Covers x1 <= x < x2, y1 <= y < y2 with the colour.
    void fillRect(const IntRect& box, QColor colour);

    /// The bounding box of what was touched since the last clear.
    QRect dirtyRegion() const { return dirty_.bounds(); }
    /// What was touched since the last clear, in tiles.
    const DirtyTiles& dirtyTiles() const { return dirty_; }

private:
    void touch(const QRect& r) { dirty_.mark(r); }
    // Only the tiles a ring crosses, not its whole box.
    void touchRing(const QRectF& outline, int width);
    // The tiles a convex polygon reaches, band by band.
    void touchConvex(const QPolygonF& corners);

    QImage image_;
    DirtyTiles dirty_;
    QColor cleared_;
};

} // namespace veve
