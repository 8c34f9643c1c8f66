#pragma once

#include "render/pixelmath.h"
#include "render/random.h"
#include "render/workcanvas.h"

#include <QPoint>

#include <vector>

namespace veve {

/// Wears the seal's ink away in a speckle pattern: for each repetition, a grid of copies of
/// the noise texture, shifted by a random offset, turns the work pixels under its black
/// texture pixels white. Returns the offsets, one per repetition, in order.
/// frameLineMm is the frame's line width in millimetres, taken times ten as pixels (the grid
/// has always been pulled back by that amount, unconverted).
std::vector<QPoint> frost(WorkCanvas& canvas, const IntRect& outputRect, int repeats, int block,
                          double frameLineMm, Random& random);

/// The same cleared cells over an area of work pixels, for vector outputs: Format_Grayscale8,
/// 0 where the repetitions at these offsets clear the ink, 255 where it stays.
QImage frostMask(const IntRect& outputRect, const QRect& area, const std::vector<QPoint>& offsets,
                 int block, double frameLineMm);

/// The noise texture: 291 x 291, about 23.5 % white.
const QImage& frostTexture();

} // namespace veve
