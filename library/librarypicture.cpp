/*
 * Turns library pictures into BMP bytes and back. Encoding flattens the image to opaque RGB32 and
 * writes a whole BMP into memory. Decoding first checks the size the header states, refusing
 * thumbnails that are too large, and only then hands the bytes to decodeGuarded.
 */
#include "library/librarypicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>

namespace veve {

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::LibraryPicture)
};

} // namespace

QByteArray encodeLibraryPicture(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // If writing fails, the caller gets an empty array, never a partly written file.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return {};
    return bytes;
}

FigureResult decodeLibraryPicture(const QByteArray& bytes, const QString& what,
                                  LibraryPictureUse use)
{
    // Only the first 32 bytes are passed, so no pixel is decoded for this check. An invalid size
    // skips the thumbnail limit and goes straight on to decodeGuarded.
    const QSize claimed = declaredPictureSize(bytes.left(32), "bmp");
    if (use == LibraryPictureUse::Thumbnail && claimed.isValid() &&
        (claimed.width() > MaxThumbnailSide || claimed.height() > MaxThumbnailSide)) {
        return {QImage(), Text::tr("The picture \"%1\" is too large for a thumbnail (%2 x %3 "
                                   "pixels); at most %4 pixels a side are read.")
                              .arg(what)
                              .arg(claimed.width())
                              .arg(claimed.height())
                              .arg(MaxThumbnailSide)};
    }
    return decodeGuarded(bytes, "bmp", what);
}

} // namespace veve
