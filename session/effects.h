#pragma once

#include "model/effecttable.h"
#include "render/random.h"

#include <QImage>
#include <QString>

namespace veve {

/// The thirteen controls of the effects tab; their ranges are in EffectTable. Every field at
/// its initial value is neutral.
struct EffectSettings {
    int blur = effectRow(Effect::Blur).initial;           // the Gaussian sigma in pixels
    int lightness = effectRow(Effect::Lightness).initial; // added to each channel
    int contrast = effectRow(Effect::Contrast).initial;
    int saturation = effectRow(Effect::Saturation).initial; // the slider position
    int sharpen = effectRow(Effect::Sharpen).initial;
    int sponge = effectRow(Effect::Sponge).initial;     // the scatter radius in pixels
    int rotation = effectRow(Effect::Rotation).initial; // degrees
    bool hflip = false;
    bool vflip = false;
    bool transparent = false; // a drawing option of the preview; never changes pixels
    bool grey = false;
    bool emboss = false;
    bool invert = false;

    bool operator==(const EffectSettings&) const = default;
    /// The setting of an effect of the group Effects, a switch as 1 or 0.
    int value(Effect e) const;
    /// Sets it as given, without clamping; a switch is on for anything but 0.
    void setValue(Effect e, int v);
    /// True when applyEffects returns the picture unchanged.
    bool isNeutral() const;
};

/// Applies the active effects to a copy of the preview, in the fixed order: greyscale,
/// lightness, sponge, saturation, blur, emboss, invert, contrast, sharpen, horizontal flip,
/// vertical flip, rotation about the centre keeping the size (corners filled with white).
/// The result is Format_RGB32 of the preview's size; values outside their ranges are clamped.
/// Only the sponge draws from `random`, one number per pixel, and only when it is on.
QImage applyEffects(const QImage& preview, const EffectSettings& s, Random& random);

/// The caption for a slider of the effects tab (frosting and grain included) at `position`:
/// fixed prefix, number, ")". The saturation label shows position + 1, so its neutral
/// position reads 0.
QString effectLabel(Effect which, int position);

/// The rotation box's text as an angle: a whole number (optional sign, surrounding blanks
/// ignored) clamped to the rotation's range; anything else, such as "" or a lone "-", gives 0.
int clampRotationText(const QString& text);

} // namespace veve
