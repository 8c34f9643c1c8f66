#pragma once

#include "formats/exporter.h"

#include <QString>

namespace veve {

class SealSession;

/// The resolutions the designer offers for true-size pictures, in dots per inch.
inline constexpr int OfferedExportDpis[] = {300, 600, 1200};
/// The range of resolutions a true-size picture may have.
inline constexpr int MinExportDpi = 72;
inline constexpr int MaxExportDpi = 2400;

/// Whether the zoom's picture can be exported, copied or printed; fails when it is too large.
Expected<void> outputSizeFits(const SealSession& session);

/// Writes the seal as the type asks. Pictures at dpi 0 are the zoom's picture with its effects
/// (what the export has always written); at a resolution they are drawn smooth from the
/// seal's shapes at its true size, without the effects. SVG and PDF are the shapes at true
/// size.
Expected<void> exportSeal(const SealSession& session, const QString& path, ExportType type,
                          int dpi = 0);

} // namespace veve
