#include "render/centrebox.h"

namespace veve {

std::optional<CentreBoxTrace> centreBoxGeometry(const SealDesign& d, double mmPerPixel)
{
    const auto P = [&](Param p) { return px(d.number(p), mmPerPixel); };
    // Drawn only while something of the box remains on both sides of the gap.
    if (!(P(Param::CL_LW) > 0 && d.number(Param::CL_W) > d.number(Param::CL_JJ)))
        return std::nullopt;

    const int cx = CanvasCentre + rnd(P(Param::CL_L));
    const int cy = CanvasCentre + rnd(P(Param::CL_T));
    const int halfW = rnd(P(Param::CL_W) / 2);
    const int halfH = rnd(P(Param::CL_H) / 2);
    CentreBoxTrace box;
    box.pen = rnd(P(Param::CL_LW));
    box.rect = {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
    const long double ex = CanvasCentre + P(Param::CL_L);
    const long double ey = CanvasCentre + P(Param::CL_T);
    box.exactPen = static_cast<qreal>(P(Param::CL_LW));
    box.exactRect = exactRect(ex - P(Param::CL_W) / 2, ey - P(Param::CL_H) / 2,
                              ex + P(Param::CL_W) / 2, ey + P(Param::CL_H) / 2);
    if (P(Param::CL_JJ) > 0) {
        // A whole line width beyond both edges, so both horizontal strokes are cut through.
        const int halfGap = rnd(P(Param::CL_JJ) / 2);
        box.gap = IntRect{cx - halfGap, cy - box.pen - halfH, cx + halfGap, cy + box.pen + halfH};
        const long double reach = P(Param::CL_LW) + P(Param::CL_H) / 2;
        box.exactGap =
            exactRect(ex - P(Param::CL_JJ) / 2, ey - reach, ex + P(Param::CL_JJ) / 2, ey + reach);
    }
    return box;
}

void drawCentreBox(InkSurface& canvas, const CentreBoxTrace& box, QColor ink, QColor background)
{
    canvas.strokeRect(box.rect, box.pen, ink, {box.exactRect, box.exactPen});
    if (box.gap)
        canvas.eraseRect(*box.gap, background, *box.exactGap);
}

} // namespace veve
