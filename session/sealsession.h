#pragma once

#include "model/designmodel.h"
#include "render/outputbitmap.h"
#include "render/renderpass.h"
#include "session/effects.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

namespace veve {

/// One designer's seal: the design model, the settings outside the design (ink colour,
/// frosting, zoom, effects) and the result of the last render pass with the effects laid
/// over it. Every change the model reports runs exactly one pass; the window and the
/// headless renderer only bind to this.
class SealSession : public QObject {
    Q_OBJECT
public:
    /// Draws from a generator of its own, starting as a fresh program's.
    explicit SealSession(const FaceCatalogue& faces, QObject* parent = nullptr);
    /// Draws the frosting and the sponge from `random`, which the caller keeps and may share
    /// with other sessions (the designer's window and its library editor).
    SealSession(const FaceCatalogue& faces, Random& random, QObject* parent = nullptr);
    /// Draws with a renderer the caller keeps for many sessions (a batch worker's), so the
    /// work canvas is made once; it must draw through the same faces.
    SealSession(const FaceCatalogue& faces, Renderer& renderer, Random& random,
                QObject* parent = nullptr);

    DesignModel& model() { return model_; }
    const DesignModel& model() const { return model_; }
    const RenderSettings& settings() const { return settings_; }
    const EffectSettings& effects() const { return effects_; }

    /// Millimetres per screen pixel; set before the first pass.
    void setMmPerPixel(double mm);
    /// The ink colour; takes effect at the next pass.
    void setSealColour(QColor colour);
    /// Frosting repetitions and grain, clamped to their ranges; runs a pass (inside a batch of the
    /// model, the batch's closing pass).
    void setFrosting(int repeats, int block);
    /// The preview's edge in pixels (see viewSizeForZoom); runs a pass.
    void setViewSize(int viewSize);
    /// Lays new effects over the last pass without running another one; inside a batch of the
    /// model, over the batch's closing pass.
    void setEffects(const EffectSettings& effects);

    /// Runs one render pass now (the colour command, a loader's closing pass).
    void redraw();

    /// The last pass: work canvas, OutputRect, trace and the preview before effects.
    const RenderResult& result() const { return result_; }
    const QImage& canvas() const { return renderer_->canvas(); }
    /// The preview with the effects applied: what the user sees and every output copies.
    const QImage& processed() const { return processed_; }
    /// The output bitmap cut from the processed preview by a size rule.
    QImage outputBitmap(OutputSizeRule rule) const;
    /// The same bitmap sharing the processed preview's pixels where it can: for writing it
    /// out at once (see borrowOutput).
    QImage borrowedOutputBitmap(OutputSizeRule rule) const;
    /// Its size, known before anything is allocated.
    QSize outputBitmapSize(OutputSizeRule rule) const;
    /// Where that bitmap is cut from the processed preview.
    OutputCut outputCutFor(OutputSizeRule rule) const;
    /// The seal of the last pass as shapes, for the true-size outputs (effects are picture
    /// operations and are left out; the frosting is the last pass's).
    VectorSeal vectorSeal() const;
    /// The colour that counts as the seal's background in exports: the processed preview's
    /// pixel at (1, 1).
    QRgb backgroundColour() const;

    int passCount() const { return passes_; }

    /// Where the session's generator stood when the last picture was drawn: at the start of
    /// the pass (the frosting) and where the effects began (the sponge).
    struct RandomStates {
        std::uint32_t frosting = 0;
        std::uint32_t effects = 0;
        bool operator==(const RandomStates&) const = default;
    };
    RandomStates randomStates() const { return randomStates_; }
    /// The next pass starts the generator from these states, so that it draws the picture they
    /// drew (a design file opened shows what was saved).
    void replayRandomStates(RandomStates states) { replay_ = states; }

signals:
    /// A pass has run and the effects are laid over it.
    void rendered();
    /// The processed picture changed (after a pass or new effects).
    void processedChanged();
    /// Effects were asked for but their module cannot be loaded: the processed picture is the
    /// preview without them.
    void effectsUnavailable(const QString& message);

private:
    void applyEffects();
    QImage atExportResolution(QImage bitmap, OutputSizeRule rule) const;
    void redrawUnlessBatched();

    DesignModel model_;
    std::unique_ptr<Renderer> ownRenderer_; // none when the caller keeps the renderer
    Renderer* renderer_;                    // its caches only change when a vector seal is drawn
    std::unique_ptr<Random> ownRandom_;     // none when the caller keeps the generator
    Random* random_;
    RenderInput lastInput_;
    RenderSettings settings_;
    EffectSettings effects_;
    RenderResult result_;
    QImage processed_;
    int passes_ = 0;
    RandomStates randomStates_;
    std::optional<RandomStates> replay_;
};

} // namespace veve
