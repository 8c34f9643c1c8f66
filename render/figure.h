#pragma once

#include "model/sealdesign.h"
#include "render/pixelmath.h"

namespace veve {

/// The box the figure picture is stretched into, centred on the canvas centre plus its shift.
IntRect figureRect(const SealDesign& d, double mmPerPixel);
/// The same box before rounding, for the vector outputs.
QRectF exactFigureRect(const SealDesign& d, double mmPerPixel);

} // namespace veve
