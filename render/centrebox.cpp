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
    if (P(Param::CL_JJ) > 0) {
        // A whole line width beyond both edges, so both horizontal strokes are cut through.
        const int halfGap = rnd(P(Param::CL_JJ) / 2);
        box.gap = IntRect{cx - halfGap, cy - box.pen - halfH, cx + halfGap, cy + box.pen + halfH};
    }
    return box;
}

void drawCentreBox(InkSurface& canvas, const CentreBoxTrace& box, QColor ink, QColor background)
{
    canvas.strokeRect(box.rect, box.pen, ink);
    if (box.gap)
        canvas.eraseRect(*box.gap, background);
}

} // namespace veve
