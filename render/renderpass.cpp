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

Renderer::Renderer(const FaceCatalogue& faces)
    : canvases_{std::make_unique<WorkCanvas>(), nullptr}, text_(faces)
{
}

WorkCanvas& Renderer::freeCanvas()
{
    if (canvases_[current_]->image().isDetached())
        return *canvases_[current_];
    current_ ^= 1;
    if (!canvases_[current_] || !canvases_[current_]->image().isDetached())
        canvases_[current_] = std::make_unique<WorkCanvas>(); // the holder keeps the old one
    return *canvases_[current_];
}

void Renderer::drawMiddle(InkSurface& surface, const RenderInput& in, RenderTrace& t)
{
    const SealDesign& d = in.design;
    const double mm = in.settings.mmPerPixel;
    switch (d.choice(Param::CB_STYLE)) {
    case 0: {
        // The frame box's rounded halves cancel: the star always sits on the canvas centre.
        const int cx = t.frame.left + rnd(px(d.number(Param::PLAN_W), mm) / 2);
        const int cy = t.frame.top + rnd(px(d.number(Param::PLAN_H), mm) / 2);
        const long double R = px(d.number(Param::SPE_STAR), mm) / 2;
        const QPolygon corners = starCorners(cx, cy, rnd(R));
        t.star.emplace();
        std::copy(corners.begin(), corners.end(), t.star->begin());
        surface.maskPolygon(corners, in.settings.sealColour,
                            exactStarCorners(t.frame.exactBox.center(), R));
        break;
    }
    case 1:
        if (!in.figure.isNull()) {
            t.figure = figureRect(d, mm);
            surface.drawPicture(*t.figure, in.figure, exactFigureRect(d, mm));
        }
        break;
    default: // no selection: neither
        break;
    }
}

void Renderer::drawSeal(InkSurface& surface, const RenderInput& in, RenderTrace& t)
{
    const RenderSettings& s = in.settings;
    const SealDesign& d = in.design;
    t.mmPerPixel = s.mmPerPixel;
    t.drawStyle = in.drawStyle;
    t.params = d;
    t.enabled = governedControls(d);
    t.frame = FrameGeometry::of(d, s.mmPerPixel);
    t.outputRect = t.frame.outputRect();
    t.viewSize = s.viewSize;

    t.centreBox = centreBoxGeometry(d, s.mmPerPixel);
    if (t.centreBox)
        drawCentreBox(surface, *t.centreBox, s.sealColour, s.backgroundColour);
    t.outline = drawOuterFrame(surface, t.frame, px(d.number(Param::SPE_W), s.mmPerPixel),
                               in.drawStyle, s.sealColour);
    drawMiddle(surface, in, t);
    for (auto layout : {layoutText1, layoutText2, layoutText3}) {
        for (Glyph& g : layout(d, in.drawStyle, s.mmPerPixel)) {
            text_.drawText(surface, g.face, g.angle, g.x, g.y, g.height, g.width, g.weight,
                           g.character, s.sealColour);
            t.glyphs.push_back(std::move(g));
        }
    }
}

RenderResult Renderer::render(const RenderInput& in)
{
    const RenderSettings& s = in.settings;
    RenderTrace t;
    WorkCanvas& canvas = freeCanvas();
    canvas.clear(s.backgroundColour);
    drawSeal(canvas, in, t);
    if (s.frosting > 0) {
        Random fresh;
        t.frosting = frost(canvas, t.outputRect, s.frosting, s.block,
                           in.design.number(Param::SPE_W), in.random ? *in.random : fresh);
    }
    QImage preview =
        s.viewSize >= CanvasSize ? canvas.image() : reducer_.reduce(canvas, s.viewSize);
    t.outputSize = outputSizeText(t.outputRect, s.viewSize, s.mmPerPixel);
    return {t.outputRect, std::move(t), std::move(preview)};
}

namespace {

// A frost mask of the largest frame at 96 dpi with a 13 mm line, a byte a work pixel; at finer
// resolutions a larger one would take gigabytes.
constexpr qint64 MaxFrostPixels = qint64(12000) * 12000;

// The frosting covers the whole document, as the raster frosting covers the seal on the
// canvas. A document too large for its mask is left unfrosted: cut at the canvas, the frosting
// would wear one part of the seal and not the rest.
QRect frostArea(const IntRect& r)
{
    const QRect whole(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    if (qint64(whole.width()) * whole.height() > MaxFrostPixels)
        return {};
    return whole;
}

} // namespace

VectorSeal Renderer::vectorSeal(const RenderInput& in, const std::vector<QPoint>& frostOffsets)
{
    VectorSeal seal;
    RenderTrace t;
    drawSeal(seal, in, t);
    seal.setDocument(t.outputRect, in.settings.mmPerPixel / 10);
    if (!frostOffsets.empty()) {
        const QRect area = frostArea(t.outputRect);
        if (!area.isEmpty())
            seal.setFrostMask(area, frostMask(t.outputRect, area, frostOffsets, in.settings.block,
                                              in.design.number(Param::SPE_W)));
    }
    return seal;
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
