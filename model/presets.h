#pragma once

#include "model/paramtable.h"

#include <QString>

#include <variant>
#include <vector>

namespace veve {

/// The eleven fixed presets.
enum class Preset : int { VC0, VC1, VC2, VC3, VC4, VC5, VF1, VF2, VF3, VF4, VF5 };

/// One value of a preset, typed by its parameter's kind: a number for a length (in preview
/// pixels, so that a preset gives the same picture on every screen; one preview pixel is
/// mmPerPixel millimetres) or a whole number, an item for a choice, a name for a face and the
/// text itself for a text.
struct PresetValue {
    Param param;
    std::variant<double, int, QString> value;
};

/// A preset's values, at most one per parameter, in canonical order.
const std::vector<PresetValue>& presetValues(Preset p);

} // namespace veve
