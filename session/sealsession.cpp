#include "session/sealsession.h"

#include <algorithm>

namespace veve {

SealSession::SealSession(const FaceCatalogue& faces, QObject* parent)
    : QObject(parent), model_(faces), ownRenderer_(std::make_unique<Renderer>(faces)),
      renderer_(ownRenderer_.get()), ownRandom_(std::make_unique<Random>()),
      random_(ownRandom_.get())
{
    connect(&model_, &DesignModel::redrawRequested, this, &SealSession::redraw);
}

SealSession::SealSession(const FaceCatalogue& faces, Random& random, QObject* parent)
    : QObject(parent), model_(faces), ownRenderer_(std::make_unique<Renderer>(faces)),
      renderer_(ownRenderer_.get()), random_(&random)
{
    connect(&model_, &DesignModel::redrawRequested, this, &SealSession::redraw);
}

SealSession::SealSession(const FaceCatalogue& faces, Renderer& renderer, Random& random,
                         QObject* parent)
    : QObject(parent), model_(faces), renderer_(&renderer), random_(&random)
{
    connect(&model_, &DesignModel::redrawRequested, this, &SealSession::redraw);
}

void SealSession::setMmPerPixel(double mm)
{
    model_.setMmPerPixel(mm);
    settings_.mmPerPixel = mm;
}

void SealSession::setSealColour(QColor colour)
{
    settings_.sealColour = colour;
}

void SealSession::setFrosting(int repeats, int block)
{
    const EffectRow& f = effectRow(Effect::Frosting);
    const EffectRow& b = effectRow(Effect::Block);
    settings_.frosting = std::clamp(repeats, f.lower, f.upper);
    settings_.block = std::clamp(block, b.lower, b.upper);
    redrawUnlessBatched();
}

void SealSession::setViewSize(int viewSize)
{
    settings_.viewSize = std::clamp(viewSize, 1, CanvasSize);
    redrawUnlessBatched();
}

void SealSession::setEffects(const EffectSettings& effects)
{
    effects_ = effects;
    // Inside a batch the closing pass lays them over its picture; laying them over the old one
    // first would waste the work and, with the sponge, draw from the frosting's generator.
    if (!model_.inBatch())
        applyEffects();
}

void SealSession::redrawUnlessBatched()
{
    // Inside a batch the model's closing request runs the one pass.
    if (!model_.inBatch())
        redraw();
}

void SealSession::redraw()
{
    ++passes_;
    if (replay_)
        random_->setState(replay_->frosting);
    randomStates_.frosting = random_->state();
    lastInput_ = {model_.design(), model_.drawStyle(), model_.figure(), settings_, random_};
    result_ = renderer_->render(lastInput_);
    applyEffects();
    emit rendered();
}

void SealSession::applyEffects()
{
    if (result_.preview.isNull())
        return; // no pass yet
    if (replay_) {
        random_->setState(replay_->effects);
        replay_.reset();
    }
    randomStates_.effects = random_->state();
    processed_ = result_.preview;
    if (!effects_.isNeutral()) {
        if (const Expected<void> loaded = loadEffects(); !loaded)
            emit effectsUnavailable(loaded.error().message);
        else // the sponge shares the generator with the frosting
            processed_ = veve::applyEffects(result_.preview, effects_, *random_);
    }
    emit processedChanged();
}

OutputCut SealSession::outputCutFor(OutputSizeRule rule) const
{
    const int viewSize = result_.trace.viewSize;
    const QSize nominal = nominalOutputSize(result_.outputRect, viewSize, rule);
    return outputCut(result_.outputRect, viewSize, effects_.rotation, model_.drawStyle(), nominal);
}

QSize SealSession::outputBitmapSize(OutputSizeRule rule) const
{
    return outputCutFor(rule).bitmap;
}

QImage SealSession::outputBitmap(OutputSizeRule rule) const
{
    return atExportResolution(cutOutput(processed_, outputCutFor(rule)), rule);
}

QImage SealSession::borrowedOutputBitmap(OutputSizeRule rule) const
{
    return atExportResolution(borrowOutput(processed_, outputCutFor(rule)), rule);
}

QImage SealSession::atExportResolution(QImage bitmap, OutputSizeRule rule) const
{
    if (rule == OutputSizeRule::Export) {
        // Exports print at the design's size (PNG pHYs, JPEG JFIF density, BMP pixels per metre).
        const int dpm = exportDotsPerMetre(result_.trace.viewSize, settings_.mmPerPixel);
        bitmap.setDotsPerMeterX(dpm);
        bitmap.setDotsPerMeterY(dpm);
    }
    return bitmap;
}

VectorSeal SealSession::vectorSeal() const
{
    return renderer_->vectorSeal(lastInput_, result_.trace.frosting);
}

QRgb SealSession::backgroundColour() const
{
    if (processed_.width() < 2 || processed_.height() < 2)
        return qRgb(255, 255, 255);
    return processed_.pixel(1, 1);
}

} // namespace veve
