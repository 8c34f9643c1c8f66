#pragma once

#include <QString>
#include <QStringList>

namespace veve {

/// The eleven fixed preset lists. Each line is KEY=VALUE; lengths are in preview pixels
/// (one preview pixel is MmPerPixel millimetres), so a preset gives the same picture on
/// every screen.
enum class Preset : int { VC0, VC1, VC2, VC3, VC4, VC5, VF1, VF2, VF3, VF4, VF5 };

const QStringList& presetLines(Preset p);

} // namespace veve
