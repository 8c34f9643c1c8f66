#pragma once

#include "decode/figurereader.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace veve {

/// A picture as a library column holds it: a complete BMP file image, nothing in front.
/// Pictures are stored opaque (24-bit), as the designer draws them.
QByteArray encodeLibraryPicture(const QImage& picture);

/// Largest stored thumbnail decoded, on each side; a thumbnail is the seal at 100 % zoom, which
/// stays far below this even turned and with every effect.
inline constexpr int MaxThumbnailSide = 2048;

/// What a stored picture is, for its size limits.
enum class LibraryPictureUse { Figure, Thumbnail };

/// Reads a picture column back behind the guard every outside picture passes. The size the
/// header claims is checked before any pixel is decoded: the limits of figure pictures, or
/// MaxThumbnailSide for thumbnails. `what` names the picture in the message.
Expected<QImage> decodeLibraryPicture(const QByteArray& bytes, const QString& what,
                                      LibraryPictureUse use = LibraryPictureUse::Figure);

} // namespace veve
