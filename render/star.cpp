#include "render/star.h"

#include "render/pixelmath.h"

#include <cmath>

namespace veve {

QPolygon starCorners(int cx, int cy, int R)
{
    using LD = long double;
    const LD pi = 3.141592653589793238462643383279502884L;
    const LD a = pi / 10;                       // 18 degrees
    const LD b = 3 * pi / 10;                   // 54 degrees
    const LD r = R * std::sin(a) / std::sin(b); // inner corners lie on the lines between tips
    const int mirror = 2 * cx;
    const QPoint p0(rnd(cx - R * std::cos(a)), rnd(cy - R * std::sin(a)));
    const QPoint p1(rnd(cx - r * std::cos(b)), p0.y());
    const QPoint p5(rnd(cx + r * std::cos(a)), rnd(cy + r * std::sin(a)));
    const QPoint p6(rnd(cx + R * std::cos(b)), rnd(cy + R * std::sin(b)));
    return QPolygon({p0,
                     p1,
                     {cx, cy - R},
                     {mirror - p1.x(), p0.y()},
                     {mirror - p0.x(), p0.y()},
                     p5,
                     p6,
                     {cx, rnd(cy + r)},
                     {mirror - p6.x(), p6.y()},
                     {mirror - p5.x(), p5.y()}});
}

} // namespace veve
