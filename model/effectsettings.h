#pragma once

#include "model/effecttable.h"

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

} // namespace veve
