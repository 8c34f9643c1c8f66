#pragma once

#include "render/framegeometry.h"
#include "render/inksurface.h"
#include "render/rendertrace.h"

#include <optional>

namespace veve {

/// Draws the seal's outer frame by kind and says what was drawn; none when the frame line
/// width is 0 or the kind has no frame shape.
std::optional<OutlineTrace> drawOuterFrame(InkSurface& canvas, const FrameGeometry& g,
                                           long double lineWidthPx, int drawStyle, QColor ink);

} // namespace veve
