#pragma once

#include <QPolygon>

namespace veve {

/// The ten corners of a five-pointed star with one tip straight up, P0 (upper-left tip)
/// clockwise to P9; the left half is the exact mirror of the right half.
QPolygon starCorners(int cx, int cy, int R);

} // namespace veve
