#pragma once

#include "render/pixelmath.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace veve {

/// Which size an output asks for.
enum class OutputSizeRule {
    Export,    ///< the seal at the preview's zoom, copied one to one (export, clipboard, print)
    Thumbnail, ///< the seal at 100 % whatever the zoom (library thumbnails)
};

/// The nominal output size in preview pixels.
QSize nominalOutputSize(const IntRect& outputRect, int viewSize, OutputSizeRule rule);

/// The part of the processed preview an output copies, and the bitmap it is copied onto.
struct OutputCut {
    QSize bitmap;
    IntRect source; ///< in preview pixels; not clipped to the picture
    bool operator==(const OutputCut&) const = default;
};

/// A rotated seal of any kind but the round one gets a margin that the rotation may need.
OutputCut outputCut(const IntRect& outputRect, int viewSize, int rotation, int drawStyle,
                    QSize nominal);

/// The resolution of an export at this preview size, in dots per metre, so that the picture
/// prints at the design's size: a preview pixel covers 291 / viewSize screen pixels of
/// mmPerPixel millimetres each (at zoom Z, D x Z / 100 dots per inch on a D dpi screen).
int exportDotsPerMetre(int viewSize, double mmPerPixel);

/// Cuts the seal out of the processed preview (GetPIC): a new picture the caller owns. What
/// lies beyond the preview's edge comes out white.
QImage cutOutput(const QImage& processed, const OutputCut& cut);

/// The same picture, sharing the processed preview's pixels when the cut lies inside it and
/// needs no scaling (writing to it copies them first). For a picture written out at once:
/// one that is kept keeps the whole preview alive.
QImage borrowOutput(const QImage& processed, const OutputCut& cut);

} // namespace veve
