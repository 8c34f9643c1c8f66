#include "render/figure.h"

namespace veve {

IntRect figureRect(const SealDesign& d, double mmPerPixel)
{
    const auto P = [&](Param p) { return px(d.number(p), mmPerPixel); };
    const int left = CanvasCentre + rnd(P(Param::SPB_L)) - rnd(P(Param::SPB_W) / 2);
    const int top = CanvasCentre + rnd(P(Param::SPB_T)) - rnd(P(Param::SPB_H) / 2);
    return {left, top, left + rnd(P(Param::SPB_W)), top + rnd(P(Param::SPB_H))};
}

QRectF exactFigureRect(const SealDesign& d, double mmPerPixel)
{
    const auto P = [&](Param p) { return px(d.number(p), mmPerPixel); };
    const long double left = CanvasCentre + P(Param::SPB_L) - P(Param::SPB_W) / 2;
    const long double top = CanvasCentre + P(Param::SPB_T) - P(Param::SPB_H) / 2;
    return exactRect(left, top, left + P(Param::SPB_W), top + P(Param::SPB_H));
}

} // namespace veve
