#include "model/effectsettings.h"

#include <QtGlobal>

namespace veve {

namespace {
constexpr int NeutralSaturation = effectRow(Effect::Saturation).initial;
} // namespace

int EffectSettings::value(Effect e) const
{
    switch (e) {
    case Effect::Blur:
        return blur;
    case Effect::Lightness:
        return lightness;
    case Effect::Contrast:
        return contrast;
    case Effect::Saturation:
        return saturation;
    case Effect::Sharpen:
        return sharpen;
    case Effect::Sponge:
        return sponge;
    case Effect::Rotation:
        return rotation;
    case Effect::HFlip:
        return hflip;
    case Effect::VFlip:
        return vflip;
    case Effect::Transparent:
        return transparent;
    case Effect::Grey:
        return grey;
    case Effect::Emboss:
        return emboss;
    case Effect::Invert:
        return invert;
    case Effect::Frosting:
    case Effect::Block:
        break; // settings of the pass, not of the effects
    }
    Q_ASSERT(false);
    return 0;
}

void EffectSettings::setValue(Effect e, int v)
{
    switch (e) {
    case Effect::Blur:
        blur = v;
        return;
    case Effect::Lightness:
        lightness = v;
        return;
    case Effect::Contrast:
        contrast = v;
        return;
    case Effect::Saturation:
        saturation = v;
        return;
    case Effect::Sharpen:
        sharpen = v;
        return;
    case Effect::Sponge:
        sponge = v;
        return;
    case Effect::Rotation:
        rotation = v;
        return;
    case Effect::HFlip:
        hflip = v != 0;
        return;
    case Effect::VFlip:
        vflip = v != 0;
        return;
    case Effect::Transparent:
        transparent = v != 0;
        return;
    case Effect::Grey:
        grey = v != 0;
        return;
    case Effect::Emboss:
        emboss = v != 0;
        return;
    case Effect::Invert:
        invert = v != 0;
        return;
    case Effect::Frosting:
    case Effect::Block:
        break;
    }
    Q_ASSERT(false);
}

bool EffectSettings::isNeutral() const
{
    return blur == 0 && lightness == 0 && contrast == 0 && saturation == NeutralSaturation &&
           sharpen == 0 && sponge == 0 && rotation % 360 == 0 && !hflip && !vflip && !grey &&
           !emboss && !invert;
}

} // namespace veve
