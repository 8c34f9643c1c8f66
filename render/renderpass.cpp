#include "render/renderpass.h"

#include "render/centrebox.h"
#include "render/figure.h"
#include "render/frosting.h"
#include "render/outerframe.h"
#include "render/reduction.h"
#include "render/star.h"

#include "render/textlayout.h"
#include <algorithm>

namespace veve {

Renderer::Renderer(const FaceCatalogue& faces) : text_(faces) {}

void Renderer::drawMiddle(const RenderInput& in, RenderTrace& t)
{
    const SealDesign& d = in.design;
    const double mm = in.settings.mmPerPixel;
    switch (d.choice(Param::CB_STYLE)) {
    case 0: {
        // The frame box's rounded halves cancel: the star always sits on the canvas centre.
        const int cx = t.frame.left + rnd(px(d.number(Param::PLAN_W), mm) / 2);
        const int cy = t.frame.top + rnd(px(d.number(Param::PLAN_H), mm) / 2);
        const QPolygon corners = starCorners(cx, cy, rnd(px(d.number(Param::SPE_STAR), mm) / 2));
        t.star.emplace();
        std::copy(corners.begin(), corners.end(), t.star->begin());
        canvas_.maskPolygon(corners, in.settings.sealColour);
        break;
    }
    case 1:
        if (!in.figure.isNull()) {
            t.figure = figureRect(d, mm);
            canvas_.drawPicture(*t.figure, in.figure);
        }
        break;
    default: // no selection: neither
        break;
    }
}

RenderResult Renderer::render(const RenderInput& in)
{
    const RenderSettings& s = in.settings;
    const SealDesign& d = in.design;
    RenderTrace t;
    t.mmPerPixel = s.mmPerPixel;
    t.drawStyle = in.drawStyle;
    t.params = d;
    t.enabled = governedControls(d);
    t.frame = FrameGeometry::of(d, s.mmPerPixel);
    t.outputRect = t.frame.outputRect();
    t.viewSize = s.viewSize;

    canvas_.clear(s.backgroundColour);
    t.centreBox = centreBoxGeometry(d, s.mmPerPixel);
    if (t.centreBox)
        drawCentreBox(canvas_, *t.centreBox, s.sealColour, s.backgroundColour);
    t.outline = drawOuterFrame(canvas_, t.frame, px(d.number(Param::SPE_W), s.mmPerPixel),
                               in.drawStyle, s.sealColour);
    drawMiddle(in, t);
    for (auto layout : {layoutText1, layoutText2, layoutText3}) {
        for (Glyph& g : layout(d, in.drawStyle, s.mmPerPixel)) {
            text_.drawText(canvas_, g.face, g.angle, g.x, g.y, g.height, g.width, g.weight,
                           g.character, s.sealColour);
            t.glyphs.push_back(std::move(g));
        }
    }
    if (s.frosting > 0) {
        Random& random = in.random ? *in.random : processRandom();
        t.frosting =
            frost(canvas_, t.outputRect, s.frosting, s.block, d.number(Param::SPE_W), random);
    }
    QImage preview = reducer_.reduce(canvas_, s.viewSize);
    t.outputSize = outputSizeText(t.outputRect, s.viewSize, s.mmPerPixel);
    return {t.outputRect, std::move(t), std::move(preview)};
}

QString outputSizeText(const IntRect& r, int viewSize, double mmPerPixel)
{
    // 32-bit products, then divided in this order, as the size has always been computed.
    const qint32 w = static_cast<qint32>(r.width()) * viewSize;
    const qint32 h = static_cast<qint32>(r.height()) * viewSize;
    const double mmW = static_cast<double>(w) / 291 / 10 * mmPerPixel;
    const double mmH = static_cast<double>(h) / 291 / 10 * mmPerPixel;
    return QStringLiteral("当前输出:长%1 x 宽%2")
        .arg(QString::number(mmW, 'f', 1), QString::number(mmH, 'f', 1));
}

} // namespace veve
