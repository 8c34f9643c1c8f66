#pragma once

#include "model/sealdesign.h"
#include "render/pixelmath.h"

namespace veve {

/// The frame box and line width of a pass, in work pixels, and the seal's bounding
/// rectangle: the frame box widened by one whole line width on every side.
struct FrameGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int border = 0;
    /// The same box and line width before rounding, centred on the canvas centre (the point
    /// (1455, 1455)): the vector outputs draw these. The frame line is centred on the box's
    /// outline, so the rim's outer edge lies half a line outside it.
    QRectF exactBox;
    qreal exactBorder = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    IntRect outputRect() const;
    bool operator==(const FrameGeometry&) const = default;

    static FrameGeometry of(const SealDesign& d, double mmPerPixel);
};

} // namespace veve
