#pragma once

#include "render/random.h"

#include <QImage>
#include <QString>

namespace veve {

/// The thirteen controls of the effects tab. Every field at its initial value is neutral.
struct EffectSettings {
    int blur = 0;        // 0..20, the Gaussian sigma in pixels
    int lightness = 0;   // 0..255, added to each channel
    int contrast = 0;    // -500..500
    int saturation = -1; // slider position -256..254; -1 is neutral (the label shows position + 1)
    int sharpen = 0;     // 0..100
    int sponge = 0;      // 0..20, the scatter radius in pixels
    int rotation = 0;    // degrees -360..360, positive turns clockwise as seen on screen
    bool hflip = false;
    bool vflip = false;
    bool transparent = false; // a drawing option of the preview; never changes pixels
    bool grey = false;
    bool emboss = false;
    bool invert = false;

    bool operator==(const EffectSettings&) const = default;
    /// True when applyEffects returns the picture unchanged.
    bool isNeutral() const;
};

/// Applies the active effects to a copy of the preview, in the fixed order: greyscale,
/// lightness, sponge, saturation, blur, emboss, invert, contrast, sharpen, horizontal flip,
/// vertical flip, rotation about the centre keeping the size (corners filled with white).
/// The result is Format_RGB32 of the preview's size; values outside their ranges are clamped.
/// Only the sponge draws from `random`, one number per pixel, and only when it is on.
QImage applyEffects(const QImage& preview, const EffectSettings& s, Random& random);

/// The slider labels of the effects tab, frosting and block included.
enum class EffectLabel { Blur, Lightness, Contrast, Saturation, Sharpen, Sponge, Frosting, Block };

/// The caption for a slider at `position`: fixed prefix, number, ")". The saturation label
/// shows position + 1, so its neutral position reads 0.
QString effectLabel(EffectLabel which, int position);

/// The rotation box's text as an angle: a whole number (optional sign, surrounding blanks
/// ignored) clamped to -360..360; anything else, such as "" or a lone "-", gives 0.
int clampRotationText(const QString& text);

} // namespace veve
