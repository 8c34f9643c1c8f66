#pragma once

#include "model/paramtable.h"

#include <QRectF>

#include <algorithm>
#include <cstdint>
#include <cstring>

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

/// A box from its unrounded edges in work pixels, as the vector outputs draw it.
inline QRectF exactRect(long double left, long double top, long double right, long double bottom)
{
    return QRectF(QPointF(static_cast<qreal>(left), static_cast<qreal>(top)),
                  QPointF(static_cast<qreal>(right), static_cast<qreal>(bottom)));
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

/// Whether a box lies wholly on the work canvas (a seal larger than the canvas is cut in the
/// canvas pictures and whole only in the true-size outputs).
inline bool onCanvas(const IntRect& r)
{
    return r.left >= 0 && r.top >= 0 && r.right <= CanvasSize && r.bottom <= CanvasSize;
}

/// Sets n 32-bit pixels to one value; white (all bytes alike) through memset, which the C
/// library vectorises, the compiler's loop staying scalar at -O2.
inline void fillPixels(std::uint32_t* p, int n, std::uint32_t value)
{
    if (n <= 0)
        return;
    const std::uint32_t byte = value & 0xFF;
    if (value == byte * 0x01010101u) {
        std::memset(p, static_cast<int>(byte), static_cast<size_t>(n) * 4);
        return;
    }
    std::fill_n(p, n, value);
}

} // namespace veve
