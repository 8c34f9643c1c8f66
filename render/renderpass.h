#pragma once

#include "model/effecttable.h"
#include "model/sealdesign.h"
#include "render/random.h"
#include "render/reduction.h"
#include "render/rendertrace.h"
#include "render/textengine.h"
#include "render/vectorseal.h"
#include "render/workcanvas.h"

#include <QColor>
#include <QImage>

#include <array>
#include <memory>

namespace veve {

/// The settings outside the design that a pass reads.
struct RenderSettings {
    double mmPerPixel = 25.4 / 96;
    QColor sealColour = QColor(255, 0, 0);
    QColor backgroundColour = QColor(255, 255, 255);
    int frosting = effectRow(Effect::Frosting).initial; ///< repetitions; 0 is off
    int block = effectRow(Effect::Block).initial;       ///< grain factor
    int viewSize = 291;
};

struct RenderInput {
    SealDesign design;
    int drawStyle = 0;
    QImage figure;
    RenderSettings settings;
    /// The generator the frosting draws from; none: a fresh one, so that the pass depends on
    /// its input alone.
    Random* random = nullptr;
};

struct RenderResult {
    IntRect outputRect;
    RenderTrace trace;
    QImage preview; ///< the work canvas reduced to viewSize x viewSize
};

/// Runs render passes. A pass depends only on its input; the renderer keeps the work
/// canvas between passes so that clearing costs only what the last seal covered.
class Renderer {
public:
    /// faces: the catalogue the design's face names are drawn through.
    explicit Renderer(const FaceCatalogue& faces = FaceCatalogue());
    RenderResult render(const RenderInput& in);
    /// The same seal as shapes, for the true-size outputs, whole even where it is larger than
    /// the canvas. The frosting, when the input has it, is the mask of the cells cleared at
    /// these offsets (the trace of the raster pass) over the whole seal; a seal of more than
    /// 12000 x 12000 work pixels is left unfrosted.
    VectorSeal vectorSeal(const RenderInput& in, const std::vector<QPoint>& frostOffsets);
    const QImage& canvas() const { return workCanvas().image(); }
    /// The canvas the last pass drew on.
    const WorkCanvas& workCanvas() const { return *canvases_[current_]; }

private:
    // Everything but the clearing and the frosting, on either surface.
    void drawSeal(InkSurface& surface, const RenderInput& in, RenderTrace& t);
    void drawMiddle(InkSurface& surface, const RenderInput& in, RenderTrace& t);

    // A canvas nobody else holds, preferring the last one so that clearing covers only what
    // the last seal drew.
    WorkCanvas& freeCanvas();

    // At full size the preview is the canvas itself, shared: while the caller holds the last
    // one, the pass draws on the other canvas instead of copying 34 MB.
    std::array<std::unique_ptr<WorkCanvas>, 2> canvases_;
    size_t current_ = 0;
    TextEngine text_;
    PreviewReducer reducer_;
};

/// "当前输出:长W x 宽H": the output size in millimetres at the preview's zoom, one decimal.
QString outputSizeText(const IntRect& outputRect, int viewSize, double mmPerPixel);

} // namespace veve
