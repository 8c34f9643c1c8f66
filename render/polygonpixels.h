#pragma once

#include <QPolygon>
#include <QRect>

#include <vector>

namespace veve {

/// A row of pixels x1 <= x <= x2 on line y.
struct PixelRun {
    int y = 0;
    int x1 = 0;
    int x2 = 0;
    bool operator==(const PixelRun&) const = default;
};

/// The pixels of a polygon whose corners are pixels, filled and drawn with a one-pixel
/// outline: every pixel whose centre lies inside or on the polygon, and along each edge the
/// pixel nearest to it in each column (in each row where the edge is steeper than 45 degrees),
/// exact halves to the even neighbour. Reckoned in integers: every corner is covered, and a
/// polygon that is its own mirror image about a pixel column gives a mirror-image set. Only
/// pixels inside clip are returned; runs may overlap.
std::vector<PixelRun> polygonPixels(const QPolygon& corners, const QRect& clip);

} // namespace veve
