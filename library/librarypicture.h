#pragma once

#include "output/figurereader.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace veve {

/// A picture as a library column holds it: a complete BMP file image, nothing in front.
/// Pictures are stored opaque (24-bit), as the designer draws them.
QByteArray encodeLibraryPicture(const QImage& picture);

/// Reads a picture column back. Sizes are checked before any pixel is decoded, with the
/// limits of figure pictures; `what` names the picture in the message.
FigureResult decodeLibraryPicture(const QByteArray& bytes, const QString& what);

} // namespace veve
