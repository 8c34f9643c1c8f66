#include "render/framegeometry.h"

namespace veve {

FrameGeometry FrameGeometry::of(const SealDesign& d, double mmPerPixel)
{
    const long double w = px(d.number(Param::PLAN_W), mmPerPixel);
    const long double h = px(d.number(Param::PLAN_H), mmPerPixel);
    FrameGeometry g;
    g.width = rnd(w);
    g.height = rnd(h);
    // Rounded separately: left + width may be one pixel off 1455 + rnd(w / 2).
    g.left = CanvasCentre - rnd(w / 2);
    g.top = CanvasCentre - rnd(h / 2);
    const long double border = px(d.number(Param::SPE_W), mmPerPixel);
    g.border = rnd(border);
    g.exactBox = exactRect(CanvasCentre - w / 2, CanvasCentre - h / 2, CanvasCentre + w / 2,
                           CanvasCentre + h / 2);
    g.exactBorder = static_cast<qreal>(border);
    return g;
}

IntRect FrameGeometry::outputRect() const
{
    return {left - border, top - border, width + left + border, height + top + border};
}

} // namespace veve
