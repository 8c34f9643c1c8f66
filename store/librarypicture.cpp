#include "store/librarypicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>

namespace veve {

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::LibraryPicture)
};

bool tooLargeForThumbnail(QSize size)
{
    return size.width() > MaxThumbnailSide || size.height() > MaxThumbnailSide;
}

QString thumbnailRefusal(QSize size, const QString& what)
{
    return Text::tr("The picture \"%1\" is too large for a thumbnail (%2 x %3 pixels); at most %4 "
                    "pixels a side are read.")
        .arg(what)
        .arg(size.width())
        .arg(size.height())
        .arg(MaxThumbnailSide);
}

} // namespace

QByteArray encodeLibraryPicture(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return {};
    return bytes;
}

Expected<QImage> decodeLibraryPicture(const QByteArray& bytes, const QString& what,
                                      LibraryPictureUse use)
{
    // The header's claim refuses most oversized thumbnails before any decoding; headers that
    // the decoder reads otherwise are caught by the decoded size.
    const QSize claimed = declaredPictureSize(bytes.left(32), "bmp");
    if (use == LibraryPictureUse::Thumbnail && claimed.isValid() && tooLargeForThumbnail(claimed))
        return fail(thumbnailRefusal(claimed, what));
    Expected<QImage> decoded = decodeGuarded(bytes, "bmp", what);
    if (decoded && use == LibraryPictureUse::Thumbnail && tooLargeForThumbnail(decoded->size()))
        return fail(thumbnailRefusal(decoded->size(), what));
    return decoded;
}

} // namespace veve
