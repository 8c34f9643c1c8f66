#pragma once

#include "render/workcanvas.h"

#include <QImage>

namespace veve {

/// Shrinks the work canvas to a viewSize x viewSize preview. Each preview pixel takes the
/// bitwise AND of the work pixels that fall on it (columns floor(j x 2910 / V) up to the next
/// block's start, rows likewise), so a line thinner than a preview pixel keeps its full
/// strength. At 2910 the copy is one to one. Only the region the canvas has drawn on is
/// computed; the rest of the preview is white, as a full reduction would make it.
QImage reduceCanvas(const WorkCanvas& canvas, int viewSize);

} // namespace veve
