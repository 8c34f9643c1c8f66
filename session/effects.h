#pragma once

#include "model/effectsettings.h"
#include "model/failure.h"
#include "render/random.h"

#include <QImage>
#include <QString>

namespace veve {

/// Applies the active effects to a copy of the preview, in the fixed order: greyscale,
/// lightness, sponge, saturation, blur, emboss, invert, contrast, sharpen, horizontal flip,
/// vertical flip, rotation about the centre keeping the size (corners filled with white).
/// The result is Format_RGB32 of the preview's size; values outside their ranges are clamped.
/// Only the sponge draws from `random`, one number per pixel, and only when it is on.
/// The filters live in the module veve_effects, opened on the first picture that needs them;
/// without it the picture comes back unprocessed, so callers ask loadEffects() first.
QImage applyEffects(const QImage& preview, const EffectSettings& s, Random& random);

/// Opens the effects module once per process; the failure names the file and why it could not
/// be loaded. $VEVE_EFFECTS_MODULE names another file, as $VEVE_DECODER does for the decoder.
Expected<void> loadEffects();

/// The caption for a slider of the effects tab (frosting and grain included) at `position`:
/// fixed prefix, number, ")". The saturation label shows position + 1, so its neutral
/// position reads 0.
QString effectLabel(Effect which, int position);

/// The rotation box's text as an angle: a whole number (optional sign, surrounding blanks
/// ignored) clamped to the rotation's range; anything else, such as "" or a lone "-", gives 0.
int clampRotationText(const QString& text);

} // namespace veve
