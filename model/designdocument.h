#pragma once

#include "model/effectsettings.h"
#include "model/sealdesign.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <cstdint>

namespace veve {

/// One design as a file holds it: the kind, the 46 parameters, the ink colour, the frosting,
/// the effects and the figure picture. Lengths are millimetres, so a file means the same on
/// any screen.
struct DesignDocument {
    int drawStyle = 0;
    SealDesign design;
    QColor colour{0xff, 0, 0};
    int frosting = effectRow(Effect::Frosting).initial;
    int block = effectRow(Effect::Block).initial;
    EffectSettings effects;
    QImage figure; ///< null: none
    /// The generator's states that drew the saved picture (frosting, sponge), so that opening
    /// draws the same picture.
    std::uint32_t frostingRandom = 0;
    std::uint32_t effectsRandom = 0;
    /// What reading changed or left out: values brought into range, a figure that could not
    /// be decoded. Empty for a file read as written.
    QStringList notices;
};

/// Whether two documents hold the same design and settings (what the user sees and keeps);
/// the generator's states and the notices do not count.
bool sameContent(const DesignDocument& a, const DesignDocument& b);

} // namespace veve
