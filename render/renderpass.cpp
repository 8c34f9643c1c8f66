#include "render/renderpass.h"

#include "render/centrebox.h"
#include "render/outerframe.h"
#include "render/textlayout.h"

namespace veve {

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
    // Still to come here: the star or figure.
    for (auto layout : {layoutText1, layoutText2, layoutText3}) {
        for (Glyph& g : layout(d, in.drawStyle, s.mmPerPixel))
            t.glyphs.push_back(std::move(g));
    }
    // Still to come here: the frosting and the reduction into the preview.
    t.outputSize = outputSizeText(t.outputRect, s.viewSize, s.mmPerPixel);
    return {t.outputRect, std::move(t)};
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
