#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <optional>

namespace veve {

/// zlib's level for palette PNGs: the level Qt's writer used for them (50 on its scale), so
/// the files keep their size.
constexpr int PalettePngLevel = 4;

/// A palette picture (one bit or eight bits a pixel; its colour table is the palette, the
/// table's alpha the transparency) as the bytes of a PNG file, its resolution kept. Empty for
/// a picture of another format or with an empty table.
QByteArray palettePng(const QImage& picture, int level = PalettePngLevel);

/// An exported picture as a palette PNG, exactly: a picture with a palette of its own as it
/// is, else its colours as palettePicture finds them. None when the picture has more than 256
/// colours or an alpha channel.
std::optional<QByteArray> exactPalettePng(const QImage& bitmap, QRgb transparent,
                                          int level = PalettePngLevel);

} // namespace veve
