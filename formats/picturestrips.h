#pragma once

#include "formats/exporter.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace veve {

/// How many strips a seal across page edges may be cut into.
inline constexpr int MinStrips = 2;
inline constexpr int MaxStrips = 20;

/// The picture cut into n vertical strips of equal width, left to right; the last takes the
/// remainder. Empty when the picture is narrower than n pixels.
std::vector<QRect> stripRects(QSize picture, int n);

/// The name of strip `index` (from 1) of a picture: NAME-index.EXT.
QString stripPath(const QString& path, int index);

/// Writes each strip as its own file of the type (see writeExport); each file is written
/// whole or not at all. Stops at the first failure.
Expected<void> writeStrips(const QImage& picture, QRgb transparent, const QString& path,
                           ExportType type, int n);

} // namespace veve
