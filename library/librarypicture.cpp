#include "library/librarypicture.h"

#include "output/metafilereader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>

namespace veve {

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::LibraryPicture)
};

constexpr int AllocationLimitMiB = int(MaxFigurePixels * 4 / (1024 * 1024)) + 1;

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

FigureResult decodeLibraryPicture(const QByteArray& bytes, const QString& what)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(AllocationLimitMiB);
    const QSize claimed = reader.size(); // from the header alone
    if (claimed.isValid()) {
        const QString refusal = figureSizeError(claimed, what);
        if (!refusal.isEmpty())
            return {QImage(), refusal};
    }
    QImage picture;
    if (!reader.read(&picture))
        return {QImage(),
                Text::tr("Cannot read the picture \"%1\": %2").arg(what, reader.errorString())};
    const QString refusal = figureSizeError(picture.size(), what);
    if (!refusal.isEmpty())
        return {QImage(), refusal};
    return {opaqueOnWhite(picture), QString()};
}

} // namespace veve
