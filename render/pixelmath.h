#pragma once

#include "design/paramtable.h"

namespace veve {

/// Edge and centre of the work canvas, in work pixels.
inline constexpr int CanvasSize = 2910;
inline constexpr int CanvasCentre = 1455;

/// Millimetres to work pixels: mm / MmPerPixel x 10, left to right in extended precision.
/// Halving, where a formula asks for it, is done by the caller on the extended value.
inline long double px(long double mm, double mmPerPixel)
{
    return mm / static_cast<long double>(mmPerPixel) * 10;
}

/// Nearest integer, exact halves to the even neighbour.
inline int rnd(long double v)
{
    return static_cast<int>(roundHalfEven(v));
}

/// A box in work pixels, right and bottom exclusive, as raster libraries take integer boxes.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const IntRect&) const = default;
};

} // namespace veve
