#pragma once

#include "model/effectsettings.h"
#include "render/random.h"

#include <QImage>
#include <QString>

namespace veve {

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
