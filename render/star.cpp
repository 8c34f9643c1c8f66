#include "render/star.h"

#include "render/pixelmath.h"

#include <cmath>

namespace veve {

namespace {

// The right half's corners as offsets from the centre (y downwards), unrounded: P4, P5, P6
// and the inner corner P3; P2 and P7 lie on the axis.
struct StarOffsets {
    long double tipX, tipY;     // P4 = (tipX, -tipY)
    long double innerX;         // P3 = (innerX, -tipY): on the line between the tips
    long double rightX, rightY; // P5
    long double lowX, lowY;     // P6
    long double r;              // inner radius: P7 = (0, r)
};

StarOffsets starOffsets(long double R)
{
    using LD = long double;
    const LD pi = 3.141592653589793238462643383279502884L;
    const LD a = pi / 10;                       // 18 degrees
    const LD b = 3 * pi / 10;                   // 54 degrees
    const LD r = R * std::sin(a) / std::sin(b); // inner corners lie on the lines between tips
    return {R * std::cos(a), R * std::sin(a), r * std::cos(b), r * std::cos(a),
            r * std::sin(a), R * std::cos(b), R * std::sin(b), r};
}

} // namespace

QPolygon starCorners(int cx, int cy, int R)
{
    const StarOffsets o = starOffsets(R);
    const int mirror = 2 * cx;
    const QPoint p0(rnd(cx - o.tipX), rnd(cy - o.tipY));
    const QPoint p1(rnd(cx - o.innerX), p0.y());
    const QPoint p5(rnd(cx + o.rightX), rnd(cy + o.rightY));
    const QPoint p6(rnd(cx + o.lowX), rnd(cy + o.lowY));
    return QPolygon({p0,
                     p1,
                     {cx, cy - R},
                     {mirror - p1.x(), p0.y()},
                     {mirror - p0.x(), p0.y()},
                     p5,
                     p6,
                     {cx, rnd(cy + o.r)},
                     {mirror - p6.x(), p6.y()},
                     {mirror - p5.x(), p5.y()}});
}

QPolygonF exactStarCorners(QPointF centre, long double R)
{
    const StarOffsets o = starOffsets(R);
    const auto at = [&](long double dx, long double dy) {
        return QPointF(centre.x() + static_cast<qreal>(dx), centre.y() + static_cast<qreal>(dy));
    };
    return QPolygonF({at(-o.tipX, -o.tipY), at(-o.innerX, -o.tipY), at(0, -R),
                      at(o.innerX, -o.tipY), at(o.tipX, -o.tipY), at(o.rightX, o.rightY),
                      at(o.lowX, o.lowY), at(0, o.r), at(-o.lowX, o.lowY),
                      at(-o.rightX, o.rightY)});
}

} // namespace veve
