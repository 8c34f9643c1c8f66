#pragma once

#include "model/effectsettings.h"
#include "render/random.h"

#include <QImage>

// The effects' filters drawn with OpenCV, built as the module veve_effects that applyEffects
// opens on first use: OpenCV brings LAPACK, BLAS, TBB and the Fortran runtime, which a run
// without effects should not pay to map. The entry point has C linkage so that it can be
// looked up by name; it takes pointers because C linkage and C++ return values do not mix.

namespace veve {

/// The module's entry point, as applyEffects finds it.
using EffectFilter = void (*)(const QImage* source, const EffectSettings* settings, Random* random,
                              QImage* out);

/// The name under which the module exports it.
inline constexpr char EffectFilterSymbol[] = "veve_filter_effects";

} // namespace veve

/// applyEffects past its checks: `source` is Format_RGB32 and not null, `settings` are clamped
/// and not neutral.
extern "C" __attribute__((visibility("default"))) void
veve_filter_effects(const QImage* source, const veve::EffectSettings* settings,
                    veve::Random* random, QImage* out);
