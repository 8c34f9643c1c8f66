#pragma once

#include "formats/exporter.h"

#include <QString>

#include <optional>

namespace veve {

class SealSession;

/// The resolutions the designer offers for true-size pictures, in dots per inch.
inline constexpr int OfferedExportDpis[] = {300, 600, 1200};
/// The range of resolutions a true-size picture may have.
inline constexpr int MinExportDpi = 72;
inline constexpr int MaxExportDpi = 2400;

/// Why the zoom's picture cannot be exported, copied or printed (too large), or an empty string.
QString outputSizeRefusal(const SealSession& session);

/// Writes the seal as the type asks. Pictures at dpi 0 are the zoom's picture with its effects
/// (what the export has always written); at a resolution they are drawn smooth from the
/// seal's shapes at its true size, without the effects. SVG and PDF are the shapes at true
/// size. Returns a message for the user, or none.
std::optional<QString> exportSeal(const SealSession& session, const QString& path, ExportType type,
                                  int dpi = 0);

} // namespace veve
