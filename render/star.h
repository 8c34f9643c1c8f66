#pragma once

#include <QPointF>
#include <QPolygon>
#include <QPolygonF>

namespace veve {

/// The ten corners of a five-pointed star with one tip straight up, P0 (upper-left tip)
/// clockwise to P9; the left half is the exact mirror of the right half.
QPolygon starCorners(int cx, int cy, int R);
/// The same corners before rounding, for the vector outputs: the tips on the circle of radius
/// R about the centre.
QPolygonF exactStarCorners(QPointF centre, long double R);

} // namespace veve
