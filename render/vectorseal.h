#pragma once

#include "render/inksurface.h"

#include <QImage>
#include <QPainterPath>
#include <QRect>

#include <vector>

namespace veve {

/// One shape of a vector seal, in work pixels.
struct VectorItem {
    enum class Kind { Fill, Stroke, Glyph, Picture };
    Kind kind = Kind::Fill;
    QPainterPath path;    ///< Fill and Stroke: the shape; Glyph: unused (see glyph)
    qreal penWidth = 0;   ///< Stroke: round ends and joins
    int glyph = -1;       ///< Glyph: index into VectorSeal::glyphOutlines()
    QTransform transform; ///< Glyph: reference outline to work pixels
    QColor colour;
    IntRect box;    ///< Picture: the box the raster stretches it into, in whole work pixels
    QRectF place;   ///< Picture: where the vectors draw that box, unrounded
    QImage picture; ///< Picture: opaque, drawn by nearest pixel

    /// A part of a picture's box, given in the raster's work pixels, where the vectors draw it.
    QRectF placed(const QRectF& part) const;
};

/// The seal recorded as shapes instead of pixels: the render pass draws on it exactly as on
/// the work canvas, and the vector writers (SVG, PDF, smooth raster) paint what it holds.
/// Glyph outlines are kept once however often a character repeats.
class VectorSeal : public InkSurface {
public:
    // The exact shapes: the vector outputs keep the design's millimetres.
    void strokeRect(const IntRect& box, int width, QColor colour,
                    const ExactStroke& exact) override;
    void strokeEllipse(const IntRect& box, int width, QColor colour,
                       const ExactStroke& exact) override;
    void strokeLine(QPoint a, QPoint b, int width, QColor colour, const ExactLine& exact) override;
    void fillPath(const QPainterPath& path, QColor colour) override;
    void fillGlyph(const QPainterPath& outline, const QTransform& t, QColor colour) override;
    void maskPolygon(const QPolygon& corners, QColor colour, const QPolygonF& exact) override;
    void drawPicture(const IntRect& box, const QImage& picture, const QRectF& exact) override;
    void eraseRect(const IntRect& box, QColor background, const QRectF& exact) override;

    const std::vector<VectorItem>& items() const { return items_; }
    const std::vector<QPainterPath>& glyphOutlines() const { return glyphs_; }

    /// The frosting as a mask over an area of work pixels: Format_Grayscale8, 255 where ink
    /// stays, 0 where the frosting cleared it. A null mask: no frosting.
    void setFrostMask(const QRect& area, const QImage& mask);
    const QImage& frostMask() const { return frostMask_; }
    QRect frostArea() const { return frostArea_; }

    /// The document: the seal's output rectangle, and the size of a work pixel.
    void setDocument(const IntRect& outputRect, double mmPerWorkPixel);
    IntRect outputRect() const { return outputRect_; }
    double mmPerWorkPixel() const { return mmPerWorkPixel_; }
    /// The output rectangle in millimetres.
    QSizeF sizeMm() const;
    /// Where the true-size outputs draw, in work pixels: the work canvas, widened to the whole
    /// output rectangle when the seal is larger than the canvas.
    QRect drawingArea() const;

    /// A shape as a filled path in work pixels (strokes widened, glyphs placed).
    QPainterPath filledPath(const VectorItem& item) const;

    /// Every shape in one ink; pictures in two tones, their dark pixels ink and the rest
    /// paper (an engraver cuts ink or no ink).
    void recolour(QColor ink, QColor paper);

private:
    void addStroke(const QPainterPath& path, qreal width, QColor colour);

    std::vector<VectorItem> items_;
    std::vector<QPainterPath> glyphs_;
    QImage frostMask_;
    QRect frostArea_;
    IntRect outputRect_;
    double mmPerWorkPixel_ = 0;
};

} // namespace veve
