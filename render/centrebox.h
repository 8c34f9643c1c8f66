#pragma once

#include "model/sealdesign.h"
#include "render/inksurface.h"
#include "render/rendertrace.h"

#include <optional>

namespace veve {

/// The centre box (a centre line when it is low) with its gap; none when switched off.
std::optional<CentreBoxTrace> centreBoxGeometry(const SealDesign& d, double mmPerPixel);

/// Strokes the box and cuts the gap with the background colour.
void drawCentreBox(InkSurface& canvas, const CentreBoxTrace& box, QColor ink, QColor background);

} // namespace veve
