#pragma once

#include "model/sealdesign.h"

#include <QString>

#include <array>

namespace veve {

/// A control whose enabled state follows the three choice parameters: twelve parameters and
/// the figure import button.
struct GovernedControl {
    const char* key; ///< a parameter key, or "BTN_TH" for the figure import button
    bool enabled;
};

inline constexpr int GovernedControlCount = 14;

/// Whether a parameter is in effect for the design's choices. Parameters that no choice
/// governs are always in effect. Comparisons are exact: no selection (-1) disables both
/// sides of a ring/flat choice.
bool inEffect(const SealDesign& d, Param p);

/// The figure import button is usable exactly while the star is not chosen.
bool figureButtonEnabled(const SealDesign& d);

/// The governed controls in a fixed order, with their state for this design.
std::array<GovernedControl, GovernedControlCount> governedControls(const SealDesign& d);

} // namespace veve
